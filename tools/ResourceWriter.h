#pragma once

#include <ostream>
#include <string>
#include <utility>

namespace ostrelvale {

// Writes every file the game loads into one directory: the pictures and the song it makes,
// and the font with its licence copied from where the system keeps them. The same bytes come
// out on every run, so a rebuild never shows up as a change and tests can compare runs.
class ResourceWriter {
public:
    explicit ResourceWriter(std::string directory) : directory_(std::move(directory)) {}

    // Creates the directory if needed; reports each file it could not write to errors.
    bool WriteAll(const std::string& font, const std::string& fontLicence,
                  std::ostream& errors) const;

private:
    std::string PathOf(std::string_view name) const;

    std::string directory_;
};

}  // namespace ostrelvale
