#pragma once

#include <SFML/Network/SocketHandle.hpp>
#include <cstddef>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

// Plain TCP sockets on 127.0.0.1 for the tests and the benchmarks, below the game's own
// network code: a listener, a connection to it, what goes through them, and the option that
// sends small writes at once. The same calls on Linux and on Windows, so that the tests of the
// game's sockets run on both. The sockets are the caller's to close; None says the system
// refused.
namespace loopback {

using Socket = sf::SocketHandle;
#ifdef _WIN32
constexpr Socket None = INVALID_SOCKET;
#else
constexpr Socket None = -1;
#endif

inline sockaddr_in Address(unsigned short port, in_addr host) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = host;
    address.sin_port = htons(port);
    return address;
}
inline in_addr ThisComputer() {
    in_addr host{};
    host.s_addr = htonl(INADDR_LOOPBACK);
    return host;
}

inline void Close(Socket socket) {
#ifdef _WIN32
    ::closesocket(socket);
#else
    ::close(socket);
#endif
}

// Listens on port, or on a free port the system picks when it is 0, which is then written
// back; backlog is how many connections may wait for accept.
inline Socket Listen(unsigned short& port, int backlog) {
    const Socket listening = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listening == None) return None;
#ifndef _WIN32
    // A given port is free again at once after the run before.
    const int yes = 1;
    ::setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
#endif
    sockaddr_in address = Address(port, ThisComputer());
    socklen_t size = sizeof address;
    if (::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening, backlog) != 0 ||
        ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        Close(listening);
        return None;
    }
    port = ntohs(address.sin_port);
    return listening;
}

// To port on 127.0.0.1, or on the host given.
inline Socket Connect(unsigned short port, in_addr host = ThisComputer()) {
    const Socket calling = ::socket(AF_INET, SOCK_STREAM, 0);
    if (calling == None) return None;
    const sockaddr_in address = Address(port, host);
    if (::connect(calling, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        Close(calling);
        return None;
    }
    return calling;
}

inline Socket Accept(Socket listening) {
    return ::accept(listening, nullptr, nullptr);
}

// Both ways shut: a thread waiting in Accept or Receive on it comes back.
inline void Shut(Socket socket) {
#ifdef _WIN32
    ::shutdown(socket, SD_BOTH);
#else
    ::shutdown(socket, SHUT_RDWR);
#endif
}

// How many bytes went, or -1; a peer that has gone makes it fail, never raises a signal.
inline long long Send(Socket socket, const void* bytes, std::size_t count) {
#ifdef _WIN32
    return ::send(socket, static_cast<const char*>(bytes), static_cast<int>(count), 0);
#else
    return ::send(socket, bytes, count, MSG_NOSIGNAL);
#endif
}

// How many bytes came, 0 once the peer has closed, or -1; without waiting when there are none
// and `wait` is false.
inline long long Receive(Socket socket, void* into, std::size_t count, bool wait = true) {
#ifdef _WIN32
    if (!wait) {
        u_long pending = 0;
        if (::ioctlsocket(socket, FIONREAD, &pending) != 0 || pending == 0) return -1;
    }
    return ::recv(socket, static_cast<char*>(into), static_cast<int>(count), 0);
#else
    return ::recv(socket, into, count, wait ? 0 : MSG_DONTWAIT);
#endif
}

// Whether the socket has bytes, or the peer's close, to read within the time.
inline bool Readable(Socket socket, int milliseconds) {
#ifdef _WIN32
    WSAPOLLFD entry{socket, POLLRDNORM, 0};
    return ::WSAPoll(&entry, 1, milliseconds) == 1;
#else
    pollfd entry{socket, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) == 1;
#endif
}

// A record of a few bytes goes out at once instead of waiting to fill a segment.
inline void NoDelay(Socket socket) {
    const int yes = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
}

}  // namespace loopback
