#include "app/SoundOutput.h"

#ifdef _WIN32
// The wave output's headers need the system's types declared first.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on
#else
#include <AL/alc.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#endif

namespace ostrelvale {

namespace {

// Said alike on both systems, so that the player reads the same line.
const std::string NoDevice = "no sound device can be opened";

}  // namespace

#ifdef _WIN32

// The system's wave output is asked whether it takes CD sound, the shape of most songs; the
// song player opens it for its own song later. Its reason is the system's words for the error.
std::string SoundOutput::Problem() {
    if (waveOutGetNumDevs() == 0) return NoDevice;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 2;
    format.nSamplesPerSec = 44100;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 4;
    format.nAvgBytesPerSec = 44100 * 4;
    const MMRESULT result = waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, WAVE_FORMAT_QUERY);
    if (result == MMSYSERR_NOERROR) return {};
    char words[MAXERRORLENGTH] = {};
    if (waveOutGetErrorTextA(result, words, sizeof words) != MMSYSERR_NOERROR || !words[0])
        return NoDevice;
    return NoDevice + " (" + words + ")";
}

#else

namespace {

std::string TryOutput() {
    ALCdevice* const device = alcOpenDevice(nullptr);
    if (!device) return NoDevice;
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

#endif

}  // namespace ostrelvale
