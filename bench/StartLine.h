#pragma once

#include <atomic>
#include <thread>

// Two threads that both wait at the line until both got there, so two copies' loops start
// together.
class StartLine {
public:
    void Arrive() {
        arrived_.fetch_add(1);
        while (arrived_.load() < 2) std::this_thread::yield();
    }

private:
    std::atomic<int> arrived_{0};
};
