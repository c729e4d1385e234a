/*
 * Joins ResourceFolder and a file name, adding no separator between them.
 */
#include "common/ResourceFiles.h"

namespace ostrelvale {

std::string ResourcePath(std::string_view file) {
    std::string path(ResourceFolder);
    path += file;
    return path;
}

}  // namespace ostrelvale
