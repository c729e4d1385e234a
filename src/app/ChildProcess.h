#pragma once

#include <string>
#include <vector>

namespace ostrelvale {

// A program started beside this one and never waited for: the one place that asks each system
// to start one. It is this very program, by its own file, so the system names it as this one
// (`ps` shows "ostrelvale", not "exe"); it gets the standard streams of this one, but for its
// standard error, which is `errorOutput` when that is a descriptor.
class ChildProcess {
public:
    // Why it could not be started; empty when it was. The first argument is the program's name.
    static std::string StartThisProgram(const std::vector<std::string>& arguments, int errorOutput);
};

}  // namespace ostrelvale
