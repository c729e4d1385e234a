#include "net/Sockets.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace ostrelvale {

#ifdef _WIN32

namespace {

// Winsock, for the raw calls that may come before any socket of the library's: counted, so
// this start and the library's own stand side by side, and left running until the end.
void StartWinsock() {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    static_cast<void>(started);
}

// A UDP socket of its own, not handed to the programs this one starts.
sf::SocketHandle OpenDatagramSocket() {
    StartWinsock();
    return ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
}

void CloseHandle(sf::SocketHandle handle) {
    ::closesocket(handle);
}

}  // namespace

Sockets::Waited Sockets::Wait(std::vector<Watch>& watches, std::chrono::milliseconds limit) {
    // WSAPoll fails on what is no socket, so those are left out, as poll passes them over.
    std::vector<WSAPOLLFD> entries;
    std::vector<Watch*> watched;
    for (Watch& watch : watches) {
        watch.readable = watch.writable = watch.closed = false;
        if (watch.handle == NoHandle) continue;
        const int events =
            (watch.forReading ? POLLRDNORM : 0) | (watch.forWriting ? POLLWRNORM : 0);
        entries.push_back(WSAPOLLFD{watch.handle, static_cast<SHORT>(events), 0});
        watched.push_back(&watch);
    }
    const INT wait = static_cast<INT>(limit.count());
    // WSAPoll refuses an empty set: a wait on nothing is a sleep, as with poll.
    if (entries.empty()) {
        ::Sleep(static_cast<DWORD>(wait));
        return Waited::TimedOut;
    }
    const int ready = ::WSAPoll(entries.data(), static_cast<ULONG>(entries.size()), wait);
    if (ready == SOCKET_ERROR)
        return ::WSAGetLastError() == WSAEINTR ? Waited::Interrupted : Waited::Failed;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        watched[i]->readable = (entries[i].revents & POLLRDNORM) != 0;
        watched[i]->writable = (entries[i].revents & POLLWRNORM) != 0;
        watched[i]->closed = (entries[i].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
    return ready > 0 ? Waited::Ready : Waited::TimedOut;
}

bool Sockets::PeerHasLeft(sf::SocketHandle handle) {
    WSAPOLLFD entry{handle, POLLRDNORM, 0};
    if (::WSAPoll(&entry, 1, 0) != 1) return false;  // nothing pending: the peer is there
    if (entry.revents & (POLLHUP | POLLERR)) return true;
    // Windows has no POLLRDHUP: a peer's close shows as readable with nothing to read, once
    // what it sent before has been read.
    char byte = 0;
    return (entry.revents & POLLRDNORM) != 0 && ::recv(handle, &byte, 1, MSG_PEEK) == 0;
}

void Sockets::KeepFromChildren(sf::SocketHandle handle) {
    ::SetHandleInformation(reinterpret_cast<HANDLE>(handle), HANDLE_FLAG_INHERIT, 0);
}

void Sockets::AllowAddressReuse(sf::SocketHandle) {
    // Nothing: Windows' SO_REUSEADDR lets any other socket bind the same port even while ours
    // listens there, and take its connections; SO_EXCLUSIVEADDRUSE refuses the bind while our
    // own last connections linger, the very wait the option is for on Linux. By default Windows
    // binds a port that only lingering connections hold, and no second listener.
}

std::ptrdiff_t Sockets::Receive(sf::SocketHandle handle, char* buffer, std::size_t size) {
    return ::recv(handle, buffer, static_cast<int>(size), 0);
}

int Sockets::LastError() {
    return ::WSAGetLastError();
}

bool Sockets::WouldWait(int error) {
    return error == WSAEWOULDBLOCK || error == WSAEINTR;
}

std::string Sockets::ErrorText(int error) {
    char text[256] = {};
    const DWORD length =
        ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                         static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
    std::string words(text, length);
    // Without the line end and full stop, as strerror words it.
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' ||
                              words.back() == '.'))
        words.pop_back();
    return words.empty() ? "error " + std::to_string(error) : words;
}

#else

namespace {

// A UDP socket of its own, not handed to the programs this one starts.
sf::SocketHandle OpenDatagramSocket() {
    return ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
}

void CloseHandle(sf::SocketHandle handle) {
    ::close(handle);
}

}  // namespace

Sockets::Waited Sockets::Wait(std::vector<Watch>& watches, std::chrono::milliseconds limit) {
    std::vector<pollfd> entries;
    entries.reserve(watches.size());
    for (Watch& watch : watches) {
        watch.readable = watch.writable = watch.closed = false;
        const int events = (watch.forReading ? POLLIN : 0) | (watch.forWriting ? POLLOUT : 0);
        entries.push_back(pollfd{watch.handle, static_cast<short>(events), 0});
    }
    const int ready = ::poll(entries.data(), entries.size(), static_cast<int>(limit.count()));
    if (ready < 0) return errno == EINTR ? Waited::Interrupted : Waited::Failed;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        watches[i].readable = (entries[i].revents & POLLIN) != 0;
        watches[i].writable = (entries[i].revents & POLLOUT) != 0;
        watches[i].closed = (entries[i].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    }
    return ready > 0 ? Waited::Ready : Waited::TimedOut;
}

bool Sockets::PeerHasLeft(sf::SocketHandle handle) {
    pollfd entry{handle, static_cast<short>(POLLIN | POLLRDHUP), 0};
    if (::poll(&entry, 1, 0) != 1) return false;  // nothing pending: the peer is there
    if (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) return true;
    char byte = 0;
    return ::recv(handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

void Sockets::KeepFromChildren(sf::SocketHandle handle) {
    ::fcntl(handle, F_SETFD, FD_CLOEXEC);
}

void Sockets::AllowAddressReuse(sf::SocketHandle handle) {
    const int yes = 1;
    ::setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::ptrdiff_t Sockets::Receive(sf::SocketHandle handle, char* buffer, std::size_t size) {
    return ::recv(handle, buffer, size, 0);
}

int Sockets::LastError() {
    return errno;
}

bool Sockets::WouldWait(int error) {
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

std::string Sockets::ErrorText(int error) {
    return std::strerror(error);
}

#endif

namespace {

sockaddr_in Ipv4(const sf::IpAddress& address, unsigned short port) {
    sockaddr_in ipv4{};
    ipv4.sin_family = AF_INET;
    ipv4.sin_port = htons(port);
    ipv4.sin_addr.s_addr = htonl(address.toInteger());
    return ipv4;
}

sf::IpAddress AddressOf(const sockaddr_in& ipv4) {
    return sf::IpAddress(ntohl(ipv4.sin_addr.s_addr));
}

}  // namespace

Sockets::Waited Sockets::Wait(Watch& watch, std::chrono::milliseconds limit) {
    std::vector<Watch> one{watch};
    const Waited waited = Wait(one, limit);
    watch = one.front();
    return waited;
}

int Sockets::PendingError(sf::SocketHandle handle) {
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0)
        return LastError();
    return error;
}

void Sockets::ResetOnClose(sf::SocketHandle handle) {
    const linger now{1, 0};
    ::setsockopt(handle, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&now), sizeof now);
}

bool Sockets::ReachesItself(sf::SocketHandle handle) {
    sockaddr_in own{};
    sockaddr_in peer{};
    socklen_t ownSize = sizeof own;
    socklen_t peerSize = sizeof peer;
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 ||
        ::getpeername(handle, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0)
        return false;
    return own.sin_port == peer.sin_port && own.sin_addr.s_addr == peer.sin_addr.s_addr;
}

int Sockets::Bind(sf::SocketHandle handle, const sf::IpAddress& address, unsigned short port) {
    const sockaddr_in ipv4 = Ipv4(address, port);
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&ipv4), sizeof ipv4) != 0)
        return LastError();
    return 0;
}

int Sockets::Listen(sf::SocketHandle handle, int backlog) {
    return ::listen(handle, backlog) != 0 ? LastError() : 0;
}

std::optional<sf::IpAddress> Sockets::LocalAddress(sf::SocketHandle handle) {
    sockaddr_in own{};
    socklen_t size = sizeof own;
    if (::getsockname(handle, reinterpret_cast<sockaddr*>(&own), &size) != 0) return std::nullopt;
    return AddressOf(own);
}

std::optional<sf::IpAddress> Sockets::SourceTowards(const sf::IpAddress& address) {
    // The system picks the source address when a datagram socket is pointed at the address.
    const sf::SocketHandle probe = OpenDatagramSocket();
    if (probe == NoHandle) return std::nullopt;
    const sockaddr_in target = Ipv4(address, 9);
    std::optional<sf::IpAddress> source;
    if (::connect(probe, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
        source = LocalAddress(probe);
    CloseHandle(probe);
    return source;
}

}  // namespace ostrelvale
