/*
 * Settles on one resource folder in the constructor, then joins names to it. OfThisRun gathers the
 * two starting paths; file system errors go to an error_code, so a failed lookup falls through to
 * another choice instead of throwing.
 */
#include "common/ResourceFolder.h"

#include <system_error>

namespace ostrelvale {

namespace fs = std::filesystem;

const char* const ResourceFolder::FromProgram = OSTRELVALE_RESOURCES_FROM_PROGRAM;
const char* const ResourceFolder::Name = OSTRELVALE_RESOURCE_FOLDER;

ResourceFolder::ResourceFolder(const fs::path& workingDirectory, const fs::path& program) {
    std::error_code error;
    const fs::path working = workingDirectory / Name;
    const fs::path built = program.parent_path() / Name;
    // Without a program path there is nothing to find the other folders from.
    if (fs::is_directory(working, error) || program.empty())
        path_ = working;
    else if (fs::is_directory(built, error))
        path_ = built;
    else
        path_ = (program.parent_path() / FromProgram).lexically_normal();
}

ResourceFolder ResourceFolder::OfThisRun() {
    std::error_code error;
    fs::path working = fs::current_path(error);
    if (error) working = ".";
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    // An empty program path makes the constructor keep the working directory's folder, even if it
    // does not exist.
    if (error) program.clear();
    return ResourceFolder(working, program);
}

std::string ResourceFolder::PathOf(std::string_view name) const {
    return (path_ / name).string();
}

}  // namespace ostrelvale
