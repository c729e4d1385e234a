#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

// Plain TCP sockets on 127.0.0.1 for the tests and the benchmarks, below the game's own
// network code: a listener, a connection to it, and the option that sends small writes at once.
// The sockets are the caller's to close; -1 says the system refused.
namespace loopback {

inline sockaddr_in Address(unsigned short port, in_addr host = {htonl(INADDR_LOOPBACK)}) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr = host;
    address.sin_port = htons(port);
    return address;
}

// Listens on port, or on a free port the system picks when it is 0, which is then written
// back; backlog is how many connections may wait for accept.
inline int Listen(unsigned short& port, int backlog) {
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    if (listening < 0) return -1;
    // A given port is free again at once after the run before.
    const int yes = 1;
    setsockopt(listening, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address = Address(port);
    socklen_t size = sizeof address;
    if (bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        listen(listening, backlog) != 0 ||
        getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        close(listening);
        return -1;
    }
    port = ntohs(address.sin_port);
    return listening;
}

// To port on 127.0.0.1, or on the host given.
inline int Connect(unsigned short port, in_addr host = {htonl(INADDR_LOOPBACK)}) {
    const int calling = socket(AF_INET, SOCK_STREAM, 0);
    if (calling < 0) return -1;
    const sockaddr_in address = Address(port, host);
    if (connect(calling, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(calling);
        return -1;
    }
    return calling;
}

// A record of a few bytes goes out at once instead of waiting to fill a segment.
inline void NoDelay(int socket) {
    const int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

}  // namespace loopback
