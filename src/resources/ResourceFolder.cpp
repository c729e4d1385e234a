#include "resources/ResourceFolder.h"

#include <system_error>
#include <vector>

#include "common/BuildSettings.h"
#include "common/ThisProgram.h"
#include "resources/ResourceFiles.h"

namespace ostrelvale {

namespace fs = std::filesystem;

const char* const ResourceFolder::Name = BuildSettings::ResourceFolderName;

namespace {

// Whether the folder holds every file the game loads, some of them, or none. Anything under a
// file's name counts, so a spoiled file is refused where it lies rather than passed over; the
// font's licence is not loaded, and lives with the documentation once installed.
enum class Holds { All, Some, None };

Holds LoadedFilesIn(const fs::path& folder) {
    std::size_t wanted = 0;
    std::size_t found = 0;
    std::error_code error;
    for (std::string_view name : AllResourceFiles()) {
        if (name == FontLicenceFile) continue;
        ++wanted;
        // The error code keeps exists from throwing, and a path that cannot be examined counts as
        // not found.
        if (fs::exists(folder / name, error)) ++found;
    }
    // Five pictures, the song and the font make wanted 7: finding 7 gives All, 1 to 6 gives Some,
    // 0 gives None.
    return found == wanted ? Holds::All : found > 0 ? Holds::Some : Holds::None;
}

}  // namespace

fs::path ResourceFolder::InstalledFrom(const fs::path& programFolder) {
    const BuildSettings::InstallLayout* layout = &BuildSettings::InstallLayouts[0];
    for (const BuildSettings::InstallLayout& other : BuildSettings::InstallLayouts)
        if (programFolder.filename() == other.programFolder) {
            layout = &other;
            break;
        }
    // Works on the text of the path alone, so the folder need not exist.
    return (programFolder / layout->resourcesFromProgram).lexically_normal();
}

ResourceFolder::ResourceFolder(const fs::path& workingDirectory, const fs::path& program) {
    const fs::path working = workingDirectory / Name;
    std::vector<fs::path> places{working};
    fs::path expected = working;
    if (!program.empty()) {
        const fs::path programFolder = program.parent_path();
        const fs::path built = programFolder / Name;
        places.push_back(built);
        for (const BuildSettings::InstallLayout& layout : BuildSettings::InstallLayouts)
            places.push_back((programFolder / layout.resourcesFromProgram).lexically_normal());
        std::error_code error;
        expected = fs::is_directory(built, error) ? built : InstalledFrom(programFolder);
    }

    // Points into places, which must not grow from here on.
    const fs::path* some = nullptr;
    for (const fs::path& place : places) {
        const Holds holds = LoadedFilesIn(place);
        if (holds == Holds::All) {
            path_ = place;
            return;
        }
        if (holds == Holds::Some && some == nullptr) some = &place;
    }
    path_ = some != nullptr ? *some : expected;
}

ResourceFolder ResourceFolder::OfThisRun() {
    std::error_code error;
    fs::path working = fs::current_path(error);
    if (error) working = ".";
    return ResourceFolder(working, ThisProgram::Path());
}

std::string ResourceFolder::PathOf(std::string_view name) const {
    // In UTF-8 on every system: a Windows player's folder may have a name that the narrow
    // code page cannot write.
    return (path_ / name).u8string();
}

}  // namespace ostrelvale
