#include "app/ErrorOutput.h"

#include <SFML/System/Err.hpp>
#include <cerrno>
#include <iostream>

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#endif

namespace ostrelvale {

ErrorOutput::Owned::~Owned() {
    if (descriptor >= 0) StandardStreams::Close(descriptor);
}

ErrorOutput::ErrorOutput(int descriptor)
    : descriptor_(descriptor),
      original_(StandardStreams::Duplicate(descriptor)),
      output_(Original() >= 0 ? Original() : descriptor, TraceOutput::Errors),
      others_(Original() >= 0 ? Original() : descriptor, TraceOutput::Errors),
      standardBuffer_(std::cerr.rdbuf(&output_)),
      libraryBuffer_(sf::err().rdbuf(&output_)) {
#ifndef _WIN32
    if (Original() < 0 || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0 ||
        ::pipe2(stop_, O_CLOEXEC) != 0)
        return;
    // Neither end ever waits: a writer's line that a full pipe cannot take is lost, as it would
    // be past the writer's bound, and the thread reads what there is.
    if (::dup2(pipe_[1], descriptor_) < 0) return;
    reader_ = std::thread([this] { Pass(); });
#endif
}

ErrorOutput::~ErrorOutput() {
    // The library's static objects may still write after the game has ended.
    sf::err().rdbuf(libraryBuffer_);
    std::cerr.rdbuf(standardBuffer_);
#ifndef _WIN32
    if (reader_.joinable()) {
        ::dup2(Original(), descriptor_);
        const char stop = 0;
        while (::write(stop_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        reader_.join();
    }
    for (const int end : {pipe_[0], pipe_[1], stop_[0], stop_[1]})
        if (end >= 0) ::close(end);
#endif
}

void ErrorOutput::Pass() {
#ifndef _WIN32
    // A look every little while also writes what waited for the output to take it.
    constexpr int LookMilliseconds = 200;
    pollfd entries[2] = {{pipe_[0], POLLIN, 0}, {stop_[0], POLLIN, 0}};
    for (bool stopping = false; !stopping;) {
        ::poll(entries, 2, LookMilliseconds);
        stopping = entries[1].revents != 0;
        char buffer[4096];
        ssize_t count = 0;
        while ((count = ::read(pipe_[0], buffer, sizeof buffer)) > 0) others_.sputn(buffer, count);
        others_.pubsync();
    }
#endif
}

}  // namespace ostrelvale
