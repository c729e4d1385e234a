#include "app/TraceOutput.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/BuildSettings.h"

namespace ostrelvale {

TraceOutput::TraceOutput(int descriptor) : descriptor_(descriptor) {}

TraceOutput::~TraceOutput() {
    Drain();
}

std::string TraceOutput::DroppedLine(std::uint64_t count) {
    return std::string(BuildSettings::ProgramName) + ": " + std::to_string(count) +
           (count == 1 ? " trace line" : " trace lines") +
           " dropped while standard output took nothing\n";
}

TraceOutput::int_type TraceOutput::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) Put(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

std::streamsize TraceOutput::xsputn(const char* text, std::streamsize count) {
    for (std::streamsize i = 0; i < count; ++i) Put(text[i]);
    return count;
}

int TraceOutput::sync() {
    Drain();
    return 0;  // a line the output could not take is not the stream's failure
}

void TraceOutput::Put(char c) {
    line_ += c;
    if (c != '\n') return;
    Keep(line_);
    line_.clear();
}

void TraceOutput::Keep(const std::string& line) {
    const std::string notice = dropped_ > 0 ? DroppedLine(dropped_) : std::string();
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
        pollfd entry{descriptor_, POLLOUT, 0};
        if (::poll(&entry, 1, 0) != 1) return;  // it cannot take anything now
        if (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            waiting_.clear();  // a closed pipe: nobody will read these
            dropped_ = 0;
            return;
        }
        const ssize_t written =
            ::write(descriptor_, waiting_.data(), std::min(waiting_.size(), WriteSize));
        if (written < 0) {
            if (errno == EAGAIN || errno == EINTR) return;
            waiting_.clear();
            dropped_ = 0;
            return;
        }
        waiting_.erase(0, static_cast<std::size_t>(written));
        if (waiting_.empty() && dropped_ > 0) {
            waiting_ = DroppedLine(dropped_);
            dropped_ = 0;
        }
    }
}

}  // namespace ostrelvale
