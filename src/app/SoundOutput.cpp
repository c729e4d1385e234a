#include "app/SoundOutput.h"

#include <AL/alc.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace ostrelvale {

namespace {

std::string TryOutput() {
    ALCdevice* const device = alcOpenDevice(nullptr);
    if (!device) return "no sound device can be opened";
    ALCcontext* const context = alcCreateContext(device, nullptr);
    std::string problem;
    if (context)
        alcDestroyContext(context);
    else
        problem = "the sound device cannot play";
    alcCloseDevice(device);
    return problem;
}

// Runs the try with standard error going to a file of its own, and returns what was written.
// Nothing else of ours writes to the descriptor meanwhile: the game's own lines go to the output
// standard error had, and the reader of the descriptor's pipe (ErrorOutput) only reads it.
std::string TryHeld(std::string& problem) {
    std::cerr.flush();
    std::fflush(stderr);
    FILE* const held = std::tmpfile();
    const int saved = held ? ::dup(STDERR_FILENO) : -1;
    if (saved < 0 || ::dup2(::fileno(held), STDERR_FILENO) < 0) {
        if (saved >= 0) ::close(saved);
        if (held) std::fclose(held);
        problem = TryOutput();
        return {};
    }
    problem = TryOutput();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::string said;
    std::rewind(held);
    char buffer[512];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, held)) > 0;)
        said.append(buffer, count);
    std::fclose(held);
    return said;
}

}  // namespace

std::string SoundOutput::Problem() {
    std::string problem;
    const std::string said = TryHeld(problem);
    if (problem.empty()) {
        std::cerr << said << std::flush;
        return problem;
    }
    // The libraries' last line is the one that names the failure.
    std::size_t end = said.find_last_not_of("\r\n");
    if (end != std::string::npos) {
        const std::size_t start = said.find_last_of('\n', end);
        const std::size_t first = start == std::string::npos ? 0 : start + 1;
        problem += " (" + said.substr(first, end + 1 - first) + ")";
    }
    return problem;
}

}  // namespace ostrelvale
