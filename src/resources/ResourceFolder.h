#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace ostrelvale {

// The folder the game loads its pictures, song and font from: the first of these places that
// holds every file the game loads, so a stray or empty ressources/ is passed over:
//   ./ressources/ in the working directory (`cd build && ./ostrelvale` runs as it always has);
//   ressources/ beside the program (a build tree started from anywhere);
//   the folder installed with the program, in the usual or in Debian's games layout, found
//   from the program's own place, so an installed, moved or unpacked tree works too.
// When none holds them all, the first that holds some is used; when none holds any, the folder
// where the player would look for them, so the file that cannot be loaded is named there.
class ResourceFolder {
public:
    // The name of the folder, in the working directory and once installed.
    static const char* const Name;

    // An empty program path leaves only the working directory's folder.
    ResourceFolder(const std::filesystem::path& workingDirectory,
                   const std::filesystem::path& program);

    // The folder of this run, from the current directory and the program's own file.
    static ResourceFolder OfThisRun();

    // The installed folder seen from a program in `programFolder`; the usual layout's folder
    // for any folder but that of Debian's games layout.
    static std::filesystem::path InstalledFrom(const std::filesystem::path& programFolder);

    const std::filesystem::path& Path() const { return path_; }
    std::string PathOf(std::string_view name) const;

private:
    std::filesystem::path path_;
};

}  // namespace ostrelvale
