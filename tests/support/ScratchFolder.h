#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// A fresh folder of the test's own under the system's temporary folder, removed with its
// owner. Made by one create_directory, which fails when the name is taken, so two tests never
// share one, on any system.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "ostrelvale-test") {
        std::random_device seed;
        std::mt19937_64 random((std::uint64_t{seed()} << 32) ^ seed());
        const std::filesystem::path temporary = std::filesystem::temp_directory_path();
        for (int tries = 0; tries < 100 && path_.empty(); ++tries) {
            const std::filesystem::path candidate =
                temporary / (prefix + "-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
        }
    }
    ~ScratchFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
