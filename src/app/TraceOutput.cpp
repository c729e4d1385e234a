#include "app/TraceOutput.h"

#include "app/StandardStreams.h"
#include "common/ProgramLine.h"

namespace ostrelvale {

namespace {

constexpr char CutMark[] = "...";

}  // namespace

TraceOutput::TraceOutput(int descriptor, Names names) : descriptor_(descriptor), names_(names) {}

TraceOutput::~TraceOutput() {
    const std::lock_guard<std::mutex> lock(mutex_);
    Drain();
}

std::string TraceOutput::DroppedLine(std::uint64_t count, Names names) {
    return ProgramLine::Of(std::to_string(count) + " " + names.line + (count == 1 ? "" : "s") +
                           " dropped while " + names.output + " took nothing") +
           '\n';
}

TraceOutput::int_type TraceOutput::overflow(int_type c) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!traits_type::eq_int_type(c, traits_type::eof())) Put(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

std::streamsize TraceOutput::xsputn(const char* text, std::streamsize count) {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (std::streamsize i = 0; i < count; ++i) Put(text[i]);
    return count;
}

int TraceOutput::sync() {
    const std::lock_guard<std::mutex> lock(mutex_);
    Drain();
    return 0;  // a line the output could not take is not the stream's failure
}

void TraceOutput::Put(char c) {
    if (c != '\n') {
        // One byte past the limit tells a line that must be cut from one that just fits.
        if (line_.size() < LineLimit) line_ += c;
        return;
    }
    if (line_.size() == LineLimit) {
        line_.resize(LineLimit - 1 - (sizeof CutMark - 1));
        line_ += CutMark;
    }
    line_ += '\n';
    Keep(line_);
    line_.clear();
}

void TraceOutput::Keep(const std::string& line) {
    const std::string notice = dropped_ > 0 ? DroppedLine(dropped_, names_) : std::string();
    if (waiting_.size() + notice.size() + line.size() > Capacity) {
        ++dropped_;
        return;
    }
    waiting_ += notice;
    waiting_ += line;
    dropped_ = 0;
}

void TraceOutput::Drain() {
    while (!waiting_.empty()) {
        const StandardStreams::Room room = StandardStreams::RoomIn(descriptor_);
        if (room == StandardStreams::Room::Later) return;  // it cannot take anything now
        const StandardStreams::Written written =
            room == StandardStreams::Room::Gone
                ? StandardStreams::Written{0, true}
                : StandardStreams::Write(descriptor_, waiting_.data(), NextWrite());
        if (written.gone) {
            waiting_.clear();  // a closed pipe: nobody will read these
            dropped_ = 0;
            return;
        }
        if (written.count == 0) return;
        // A write cut short by a signal or a full disk leaves the rest of its line first in
        // line, so the line is still whole in the output.
        waiting_.erase(0, written.count);
        if (waiting_.empty() && dropped_ > 0) {
            waiting_ = DroppedLine(dropped_, names_);
            dropped_ = 0;
        }
    }
}

std::size_t TraceOutput::NextWrite() const {
    // What waits ends with a line end: the lines that fit in one write, or the first alone.
    const std::size_t end = waiting_.rfind('\n', WriteSize - 1);
    return (end != std::string::npos ? end : waiting_.find('\n')) + 1;
}

}  // namespace ostrelvale
