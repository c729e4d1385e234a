#pragma once

#include <string>
#include <vector>

namespace ostrelvale {

// The program's command line in UTF-8, the program's name first: the one place that asks each
// system for it. Linux hands it over as it was typed; Windows hands main() its arguments in the
// narrow code page, which loses every letter outside it, so there it is read wide from the
// system and written in UTF-8, as Linux's would be.
class CommandLine {
public:
    CommandLine(int argc, char* argv[]);

    int Count() const { return static_cast<int>(pointers_.size()) - 1; }
    // As main's argv: Count() of them, then a null pointer.
    const char* const* Values() const { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<const char*> pointers_;
};

}  // namespace ostrelvale
