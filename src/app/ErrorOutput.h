#pragma once

#include <streambuf>
#include <thread>

#include "app/StandardStreams.h"
#include "app/TraceOutput.h"

namespace ostrelvale {

// Standard error for the whole run, kept from ever holding up a frame: while it lives,
// std::cerr and the window library's error stream (sf::err()) both write through one
// TraceOutput on the descriptor, so every line of ours and of the library's is written whole or
// not at all, waits in its bounded buffer while the output takes nothing, and the lines dropped
// past it are counted once the output takes lines again. The frame flushes std::cerr, which
// writes what waited.
//
// What other code writes to the descriptor itself (Mesa, OpenAL) is taken over as well: the
// descriptor becomes a pipe of its own, read on a thread of its own and passed on through a
// second TraceOutput under the same rules, so a library's write never blocks on an output that
// takes nothing. Without a pipe to be had the descriptor stays as it was, as it does on Windows,
// where no library of the game's writes to it.
class ErrorOutput {
public:
    explicit ErrorOutput(int descriptor = StandardStreams::Errors);
    // Gives both streams back their own buffers and the descriptor back its output, then writes
    // what waits, without waiting.
    ~ErrorOutput();
    ErrorOutput(const ErrorOutput&) = delete;
    ErrorOutput& operator=(const ErrorOutput&) = delete;

    // The output the descriptor had, for a program started from this one to write to itself.
    int Original() const { return original_.descriptor; }

private:
    // A descriptor closed with its owner.
    struct Owned {
        explicit Owned(int opened) : descriptor(opened) {}
        ~Owned();
        Owned(const Owned&) = delete;
        Owned& operator=(const Owned&) = delete;
        int descriptor;
    };

    // Reads the pipe until told to stop, passing what comes to others_.
    void Pass();

    int descriptor_;
    // A copy of the descriptor as it was, closed after the writers that write to it.
    Owned original_;
    // The writers outlive the streams' and the thread's use of them.
    TraceOutput output_;
    TraceOutput others_;
    int pipe_[2] = {-1, -1};
    int stop_[2] = {-1, -1};  // a byte here ends the thread
    std::thread reader_;
    std::streambuf* const standardBuffer_;
    std::streambuf* const libraryBuffer_;
};

}  // namespace ostrelvale
