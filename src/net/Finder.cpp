#include "net/Finder.h"

#include <algorithm>

#include "net/Sockets.h"

namespace ostrelvale {

namespace {

// Whether the connecting socket is writable, or has failed, now. An error of the wait itself
// counts as ready: the socket call that follows reports it.
bool WritableNow(sf::SocketHandle handle) {
    Sockets::Watch watch = Sockets::Watch::Writing(handle);
    const Sockets::Waited waited = Sockets::Wait(watch, std::chrono::milliseconds(0));
    return waited == Sockets::Waited::Ready || waited == Sockets::Waited::Failed;
}

}  // namespace

Finder::Step Finder::Connect(const Target& target) {
    target_ = target;
    if (!socket_) {
        socket_ = std::make_unique<Connection>();
        // Every wait is the frame loop's: no socket call may block it.
        socket_->setBlocking(false);
    }
    const sf::Socket::Status status = socket_->connect(target.address, target.port);
    // One that reached itself counts as refused.
    if (status == sf::Socket::Done) return socket_->Established() ? Step::Connected : Failed();
    if (status != sf::Socket::NotReady) return Failed();
    deadline_ = Clock::now() + settings_.connectLimit;
    return Step::Waiting;
}

Finder::Step Finder::Poll() {
    const bool ready = WritableNow(socket_->Handle());
    if (!ready && Clock::now() < deadline_) return Step::Waiting;
    return ready && socket_->Established() ? Step::Connected : Failed();
}

Finder::Step Finder::Failed() {
    // Closed at once: a connect that reached itself would keep the server's port for a minute.
    socket_->Abort();
    return Step::Failed;
}

std::optional<Finder::Target> Finder::NextFound() {
    if (target_.found || !settings_.findServer) return std::nullopt;
    const auto left = [this](const FoundServer& server) {
        return std::any_of(shunned_.begin(), shunned_.end(), [&server](const FoundServer& one) {
            return one.address == server.address && one.port == server.port;
        });
    };
    while (const std::optional<FoundServer> server = search_.Look(settings_.port))
        if (!left(*server)) return Target{server->address, server->port, true};
    return std::nullopt;
}

std::unique_ptr<Connection> Finder::Take() {
    if (target_.found) probation_ = Clock::now() + FoundLimit;
    search_.Stop();
    return std::move(socket_);
}

void Finder::Leave() {
    shunned_.push_back(FoundServer{target_.address, target_.port});
    probation_.reset();
}

void Finder::Abort() {
    if (socket_) socket_->disconnect();
}

}  // namespace ostrelvale
