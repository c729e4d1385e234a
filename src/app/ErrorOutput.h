#pragma once

#include <unistd.h>

#include <streambuf>

#include "app/TraceOutput.h"

namespace ostrelvale {

// Standard error for the whole run, kept from ever holding up a frame: while it lives,
// std::cerr and the window library's error stream (sf::err()) both write through one
// TraceOutput on the descriptor, so every line of ours and of the library's is written whole or
// not at all, waits in its bounded buffer while the output takes nothing, and the lines dropped
// past it are counted once the output takes lines again. The frame flushes std::cerr, which
// writes what waited.
class ErrorOutput {
public:
    explicit ErrorOutput(int descriptor = STDERR_FILENO);
    // Gives both streams back their own buffers, then writes what waits, without waiting.
    ~ErrorOutput();
    ErrorOutput(const ErrorOutput&) = delete;
    ErrorOutput& operator=(const ErrorOutput&) = delete;

private:
    // The writer outlives the streams' use of it: they are given back their own buffers first.
    TraceOutput output_;
    std::streambuf* const standardBuffer_;
    std::streambuf* const libraryBuffer_;
};

}  // namespace ostrelvale
