#pragma once

#include <SFML/Network/SocketHandle.hpp>

#include "net/DatagramSocket.h"

namespace ostrelvale {

// Wakes a wait on its handle from another thread: a UDP socket on the loopback address that is
// sent one byte to itself. A pipe would do on Linux alone: Windows waits on sockets only.
class Waker {
public:
    // Bound at once; without a socket (the system gave none) it never wakes, and its handle is
    // Sockets::NoHandle.
    Waker();
    Waker(const Waker&) = delete;
    Waker& operator=(const Waker&) = delete;

    // Makes the handle readable until the next drain; from any thread. Wakes that come before
    // a drain are one: when the socket's buffer is full, the wait is woken already.
    void Wake();
    // The most datagrams a drain reads: far more than wakes come between two drains.
    static constexpr int MostReads = 64;

    // Takes every wake that has come, so that the handle is no longer readable.
    void Drain();
    // Readable once woken: for the wait.
    sf::SocketHandle Handle() const { return socket_.Handle(); }

private:
    DatagramSocket socket_;
    unsigned short port_ = 0;  // its own, where the wakes are sent; 0 without a socket
};

}  // namespace ostrelvale
