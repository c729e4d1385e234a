#pragma once

#include <string>

namespace ostrelvale {

// Whether this machine can play sound at all, the one place that asks on either system: OpenAL
// on Linux, the system's wave output on Windows. The audio library opens the default output
// the first time a sound object is made; without one it goes on all the same, and every call
// its streaming thread makes then fails and is reported, hundreds of thousands of lines a
// second. So the game asks first, by opening the output and leaving it at once, and plays no
// music without one.
class SoundOutput {
public:
    // Why no sound can be played, for one line on standard error; empty when it can. What the
    // sound libraries write on standard error while the output is tried is held back: the last
    // line of it becomes part of the reason, and all of it is passed on when the output works.
    // On Windows the reason is the system's words for the error.
    static std::string Problem();
};

}  // namespace ostrelvale
