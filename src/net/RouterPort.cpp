#include "net/RouterPort.h"

#include <condition_variable>
#include <mutex>

#include "net/NatPmpRouter.h"
#include "net/NetBuildSettings.h"
#include "net/UpnpRouter.h"
#include "net/Waker.h"

namespace ostrelvale {

struct RouterPort::Shared {
    Shared(unsigned short gamePort, Protocols ways, std::chrono::seconds asked)
        : port(gamePort), protocols(std::move(ways)), lease(asked) {}
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    const unsigned short port;
    Protocols protocols;
    const std::chrono::seconds lease;

    std::mutex mutex;
    std::condition_variable changed;
    bool wanted = false;                 // the game needs the port
    bool asking = false;                 // an Open that the worker has not begun to ask for
    bool ending = false;                 // the game ends: the worker removes what is open and stops
    bool finished = false;               // the worker has stopped
    std::optional<RouterAnswer> answer;  // not yet polled
    Waker wake;                          // wakes the frame loop's sleep when an answer has come
};

RouterPort::Protocols RouterPort::Standard() {
    Protocols protocols;
    protocols.push_back(std::make_unique<UpnpRouter>());
    if constexpr (NetBuildSettings::NatPmp) protocols.push_back(std::make_unique<NatPmpRouter>());
    return protocols;
}

RouterPort::RouterPort(unsigned short port, Protocols protocols, std::chrono::seconds lease)
    : shared_(std::make_shared<Shared>(port, std::move(protocols), lease)),
      worker_(Work, shared_) {}

RouterPort::~RouterPort() {
    std::unique_lock lock(shared_->mutex);
    shared_->wanted = shared_->asking = false;
    shared_->ending = true;
    shared_->changed.notify_all();
    const bool finished =
        shared_->changed.wait_for(lock, CloseLimit, [this] { return shared_->finished; });
    lock.unlock();
    // A router that holds the worker past the limit does not hold the game's end: the worker
    // finishes, or is ended with the process, on its own.
    if (finished)
        worker_.join();
    else
        worker_.detach();
}

void RouterPort::Open() {
    const std::lock_guard lock(shared_->mutex);
    shared_->wanted = shared_->asking = true;
    shared_->answer.reset();
    shared_->changed.notify_all();
}

void RouterPort::Close() {
    const std::lock_guard lock(shared_->mutex);
    shared_->wanted = shared_->asking = false;
    shared_->answer.reset();
    shared_->changed.notify_all();
}

std::optional<RouterAnswer> RouterPort::Poll() {
    shared_->wake.Drain();
    const std::lock_guard lock(shared_->mutex);
    std::optional<RouterAnswer> answer = std::move(shared_->answer);
    shared_->answer.reset();
    return answer;
}

sf::SocketHandle RouterPort::WakeHandle() const {
    return shared_->wake.Handle();
}

RouterAnswer RouterPort::Ask(Shared& shared, RouterProtocol*& open) {
    // The first that opens it, or says why not; a refusal says more than silence.
    RouterAnswer answer;
    for (const auto& protocol : shared.protocols) {
        RouterAnswer said = protocol->Open(shared.port, shared.lease);
        if (said.outcome == RouterAnswer::Outcome::Opened) open = protocol.get();
        if (said.outcome != RouterAnswer::Outcome::NoRouter) answer = std::move(said);
        if (answer.outcome == RouterAnswer::Outcome::Opened ||
            answer.outcome == RouterAnswer::Outcome::PrivateOuter)
            break;
    }
    return answer;
}

void RouterPort::Work(std::shared_ptr<Shared> shared) {
    using Clock = std::chrono::steady_clock;
    RouterProtocol* open = nullptr;  // the protocol whose forwarding is open
    RouterAnswer said;               // the answer to the last question
    Clock::time_point renewal;
    const std::chrono::seconds shortest =
        std::max(std::chrono::seconds(1), std::min(ShortestRenewal, shared->lease / 2));
    // At half the lease the router gave, however short, so that it never lapses; a renewal
    // turned down (no lease) is tried again after the shortest renewal time.
    const auto renewAfter = [shortest](std::chrono::seconds granted) {
        const Clock::duration half = std::chrono::milliseconds(granted) / 2;
        return Clock::now() + (granted > std::chrono::seconds(0) ? half : shortest);
    };
    std::unique_lock lock(shared->mutex);
    for (;;) {
        if (shared->asking) {
            shared->asking = false;
            lock.unlock();
            if (!open) said = Ask(*shared, open);
            if (open) renewal = renewAfter(said.lease);
            lock.lock();
            // Said only when still wanted: a later Open asks anew.
            if (shared->wanted && !shared->asking) {
                shared->answer = said;
                shared->wake.Wake();
            }
        } else if (open && !shared->wanted) {
            lock.unlock();
            open->Remove();
            open = nullptr;
            lock.lock();
        } else if (open && Clock::now() >= renewal) {
            lock.unlock();
            const RouterAnswer renewed = open->Open(shared->port, shared->lease);
            // A renewal the router turns down is tried again a little later: the forwarding
            // may last until then.
            renewal = renewAfter(renewed.outcome == RouterAnswer::Outcome::Opened
                                     ? renewed.lease
                                     : std::chrono::seconds(0));
            lock.lock();
        } else if (shared->ending) {
            break;
        } else if (open) {
            shared->changed.wait_until(lock, renewal);
        } else {
            shared->changed.wait(lock);
        }
    }
    shared->finished = true;
    shared->changed.notify_all();
}

}  // namespace ostrelvale
