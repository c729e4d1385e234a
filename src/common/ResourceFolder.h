#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ostrelvale {

// The folder the game loads its pictures, song and font from. ./ressources/ in the working
// directory wins when it exists, so `cd build && ./ostrelvale` runs as it always has; next
// comes ressources/ beside the program, so a build tree runs from anywhere too; otherwise it
// is the folder installed with the program, found from the program's own place, so an
// installed, moved or unpacked tree works from any working directory.
class ResourceFolder {
public:
    // The installed folder seen from the folder that holds the program; the build sets it
    // from the install layout.
    static const char* const FromProgram;
    // The name of the folder, in the working directory and once installed.
    static const char* const Name;

    ResourceFolder(const std::filesystem::path& workingDirectory,
                   const std::filesystem::path& program);

    // The folder of this run, from the current directory and /proc/self/exe.
    static ResourceFolder OfThisRun();

    const std::filesystem::path& Path() const { return path_; }
    std::string PathOf(std::string_view name) const;

private:
    std::filesystem::path path_;
};

}  // namespace ostrelvale
