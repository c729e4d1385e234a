#pragma once

#include <filesystem>

namespace ostrelvale {

// The running program's own file, as the system knows it: the resource folder is looked for
// beside it, and the second copy of --pair is started from it, never from a name looked up on
// PATH. The one place that asks each system for it.
class ThisProgram {
public:
    // Empty when the system cannot tell.
    static std::filesystem::path Path();
};

}  // namespace ostrelvale
