#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "net/RouterPort.h"
#include "net/RouterProtocol.h"

// A home router for the tests of what asks one: it answers the same to every question, and
// can hold its answers back, as a slow router does, until the test lets them go.
namespace ostrelvale::fake {

// What the test's routers were asked, and a gate that holds their answers back until opened.
struct RouterLog {
    std::atomic<int> asked{0};                        // questions begun
    std::atomic<int> opens{0};                        // questions answered
    std::atomic<std::chrono::seconds::rep> lease{0};  // the last lease asked for, in seconds
    std::atomic<int> removes{0};
    std::mutex mutex;
    std::condition_variable opened;
    bool held = false;
    std::vector<std::chrono::steady_clock::time_point> answered;  // when, under the mutex

    void Release() {
        const std::lock_guard lock(mutex);
        held = false;
        opened.notify_all();
    }
};

// A router that gives one answer to every question.
class FakeRouter : public RouterProtocol {
public:
    FakeRouter(RouterAnswer answer, std::shared_ptr<RouterLog> log)
        : answer_(std::move(answer)), log_(std::move(log)) {}

    RouterAnswer Open(unsigned short, std::chrono::seconds lease) override {
        ++log_->asked;
        log_->lease = lease.count();
        std::unique_lock lock(log_->mutex);
        log_->opened.wait(lock, [this] { return !log_->held; });
        log_->answered.push_back(std::chrono::steady_clock::now());
        ++log_->opens;
        if (answer_.outcome == RouterAnswer::Outcome::Opened) open_ = true;
        return answer_;
    }
    void Remove() override {
        if (open_) ++log_->removes;
        open_ = false;
    }

private:
    RouterAnswer answer_;
    std::shared_ptr<RouterLog> log_;
    bool open_ = false;
};

// An answer from the router at 203.0.113.9, which forwards port 4567 when it opens it, for the
// lease given.
inline RouterAnswer Answer(RouterAnswer::Outcome outcome, const char* reason = "",
                           std::chrono::seconds lease = RouterPort::Lease) {
    return {outcome, sf::IpAddress(203, 0, 113, 9), 4567, lease, reason};
}

// Waits until the count has reached the number (a test's time limit stops a hang).
inline void WaitUntil(const std::atomic<int>& count, int wanted) {
    while (count < wanted) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace ostrelvale::fake
