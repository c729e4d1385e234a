#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>

namespace ostrelvale {

// The stream buffer of the trace lines on standard output, written so that a frame never waits
// for them. Each whole line is written and flushed at once when the output can take it now (a
// terminal, a file, a pipe that is read). When it cannot (a pipe nobody reads, a paused
// terminal), lines wait here, up to Capacity bytes, and go out as soon as the output takes
// them again; lines past that are dropped, and once the output has taken what waited, one line
// says how many were dropped. Lines written to a closed pipe are dropped without a word, as
// nobody reads them. The descriptor's mode is never changed: the shell that started the game
// shares it.
class TraceOutput : public std::streambuf {
public:
    static constexpr std::size_t Capacity = 16 * 1024;
    // At most this much goes in one write: a pipe that polls writable takes it whole, and a
    // terminal that does has room for it.
    static constexpr std::size_t WriteSize = 512;

    explicit TraceOutput(int descriptor);
    // One last try to write what waits, without waiting.
    ~TraceOutput() override;
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    static std::string DroppedLine(std::uint64_t count);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    // Writes what the output takes now; the rest waits for the next line or flush.
    int sync() override;

private:
    void Put(char c);
    void Keep(const std::string& line);
    void Drain();

    int descriptor_;
    std::string line_;     // the line being written, up to its line end
    std::string waiting_;  // whole lines the output has not taken yet
    std::uint64_t dropped_ = 0;
};

}  // namespace ostrelvale
