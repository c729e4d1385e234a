#pragma once

namespace ostrelvale {

// Standard input, output and error, open for the whole run. A program started with one of
// them closed (`2>&-`) would otherwise hand that number to the first descriptor it opens: the
// display's connection would take error lines, a socket the trace.
class StandardStreams {
public:
    // Opens /dev/null on each of the three that is closed. Called first thing, before anything
    // opens a descriptor.
    static void Open();
};

}  // namespace ostrelvale
