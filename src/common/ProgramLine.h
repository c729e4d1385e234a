#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace ostrelvale {

// A line the program says in its own name, on standard error or among the trace: the name from
// the build settings, ": ", then what it says, as in
// "Ostrelvale: cannot listen on port 4567: Address already in use".
class ProgramLine {
public:
    // The line, without its line end.
    static std::string Of(std::string_view text);
    // Writes the line and its line end in one piece and flushes, so a stream that keeps lines
    // whole gets it whole.
    static void Write(std::ostream& out, std::string_view text);
};

}  // namespace ostrelvale
