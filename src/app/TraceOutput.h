#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <streambuf>
#include <string>

namespace ostrelvale {

// The stream buffer of lines on standard output (the trace) or standard error, written so that a
// frame never waits for them. Each line is written whole or not at all, and flushed at once when
// the output can take it now (a terminal, a file, a pipe that is read). When it cannot (a pipe
// nobody reads, a paused terminal), lines wait here, up to Capacity bytes, and go out as soon as
// the output takes them again; lines past that are dropped, and once the output has taken what
// waited, one line says how many were dropped. Lines written to a closed pipe are dropped
// without a word, as nobody reads them. The descriptor's mode is never changed: the shell that
// started the game shares it.
class TraceOutput : public std::streambuf {
public:
    static constexpr std::size_t Capacity = 16 * 1024;
    // At most this much goes in one write, in whole lines: a pipe that polls writable takes it
    // whole, and a terminal that does has room for it.
    static constexpr std::size_t WriteSize = 512;
    // A longer line is cut to this length, its line end included, and ends in "...": a pipe that
    // polls writable has a page free, which takes a write of a page whole.
    static constexpr std::size_t LineLimit = 4096;

    // What the notice of dropped lines calls the lines and the output.
    struct Names {
        const char* line;
        const char* output;
    };
    static constexpr Names Trace{"trace line", "standard output"};
    static constexpr Names Errors{"line", "standard error"};

    explicit TraceOutput(int descriptor, Names names = Trace);
    // One last try to write what waits, without waiting.
    ~TraceOutput() override;
    TraceOutput(const TraceOutput&) = delete;
    TraceOutput& operator=(const TraceOutput&) = delete;

    // "Ostrelvale: 120 trace lines dropped while standard output took nothing", line end included.
    static std::string DroppedLine(std::uint64_t count, Names names = Trace);

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    // Writes what the output takes now; the rest waits for the next line or flush.
    int sync() override;

private:
    void Put(char c);
    void Keep(const std::string& line);
    void Drain();
    // How much of what waits goes in the next write.
    std::size_t NextWrite() const;

    int descriptor_;
    Names names_;
    // The window library's error stream is written from its audio thread too.
    std::mutex mutex_;
    std::string line_;     // the line being written, up to its line end
    std::string waiting_;  // whole lines the output has not taken yet
    std::uint64_t dropped_ = 0;
};

}  // namespace ostrelvale
