#pragma once

#include <cstddef>

namespace ostrelvale {

// Standard input, output and error: the one place that asks each system about them. They are
// open for the whole run: a program started with one of them closed (`2>&-`) would otherwise
// hand that number to the first descriptor it opens, and the display's connection would take
// error lines, a socket the trace. A write to them never waits: the game asks first whether the
// output takes bytes now.
class StandardStreams {
public:
    static constexpr int Input = 0;
    static constexpr int Output = 1;
    static constexpr int Errors = 2;

    // Opens the null device on each of the three that is closed. Called first thing, before
    // anything opens a descriptor. On Windows, a game started from a console that gave it no
    // streams (a program for the desktop gets none) writes to that console, and every stream
    // carries the same bytes as on Linux, line ends untranslated.
    static void Open();
    // From now on a write to a pipe whose reader has gone (ostrelvale | true) fails, to be
    // dropped, instead of ending the game.
    static void SurviveClosedReaders();

    // What the output has room for now.
    enum class Room {
        Now,    // it takes a write now
        Later,  // it takes nothing now: a pipe nobody reads, a paused terminal
        Gone,   // nobody will ever read it: a closed pipe
    };
    static Room RoomIn(int descriptor);

    // A write that never waits: how many bytes went, none when the output takes nothing now or
    // is gone for good.
    struct Written {
        std::size_t count = 0;
        bool gone = false;
    };
    static Written Write(int descriptor, const char* bytes, std::size_t count);
    // Up to count bytes: how many came, 0 at the end, -1 on a failure.
    static long long Read(int descriptor, char* into, std::size_t count);

    // A copy of the descriptor that programs started from this one do not get; -1 when none
    // can be made.
    static int Duplicate(int descriptor);
    // Makes `onto` write where `from` does.
    static bool Redirect(int from, int onto);
    static void Close(int descriptor);
};

}  // namespace ostrelvale
