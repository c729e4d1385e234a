#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <SFML/Network/SocketHandle.hpp>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ostrelvale {

// What the network room asks of the system's sockets beyond what the library's network module
// does, the same on Linux and on Windows: waits on several handles at once, the options and
// questions a handle has, and the few raw calls left. Everything that differs between the two
// systems (poll or WSAPoll, errno or WSAGetLastError, close or closesocket, the address
// structures, which stay here so that IPv6 can be added in one place) is in Sockets.cpp and
// nowhere else. Winsock is started by the library's own sockets, and again, once, by the raw
// calls here that may come before any of those.
class Sockets {
public:
    // No socket: what a closed socket of the library's has as its handle.
    static constexpr sf::SocketHandle NoHandle = static_cast<sf::SocketHandle>(-1);

    // A handle to wait on, what for, and what the wait found of it.
    struct Watch {
        sf::SocketHandle handle = NoHandle;
        bool forReading = false;
        bool forWriting = false;
        // Set by the wait.
        bool readable = false;
        bool writable = false;
        bool closed = false;  // hung up or failed: the next call on it says which

        static Watch Reading(sf::SocketHandle handle) { return Watch{handle, true, false}; }
        static Watch Writing(sf::SocketHandle handle) { return Watch{handle, false, true}; }
    };
    enum class Waited { Ready, TimedOut, Interrupted, Failed };

    // Sleeps until one of the handles is ready for what it is watched for, has hung up or has
    // failed, or until the limit has passed; with no handles, for the limit. Handles that are
    // NoHandle are passed over. Interrupted: a signal came first.
    static Waited Wait(std::vector<Watch>& watches, std::chrono::milliseconds limit);
    static Waited Wait(Watch& watch, std::chrono::milliseconds limit);

    // The error of the socket's connect in progress once it is writable, as the system numbers
    // its errors; 0 when it got through.
    static int PendingError(sf::SocketHandle handle);
    // Makes the socket's close reset the connection at once (a linger of 0), leaving nothing in
    // TIME_WAIT.
    static void ResetOnClose(sf::SocketHandle handle);
    // Whether the connected socket's two ends are the same address and port.
    static bool ReachesItself(sf::SocketHandle handle);
    // Whether the peer has closed or reset the connection, looking without waiting. A peer that
    // sent bytes and then closed has left all the same once they have been read; on Linux, even
    // before.
    static bool PeerHasLeft(sf::SocketHandle handle);
    // Keeps the handle from the programs this one starts.
    static void KeepFromChildren(sf::SocketHandle handle);
    // Lets a listener bind a port whose last connections are still in TIME_WAIT.
    static void AllowAddressReuse(sf::SocketHandle handle);
    // Binds the socket to the local address and port (0: a free one the system picks), and
    // makes a stream socket listen; 0 when done, else the system's error number.
    static int Bind(sf::SocketHandle handle, const sf::IpAddress& address, unsigned short port);
    static int Listen(sf::SocketHandle handle, int backlog);
    // The address the connected or bound socket has on this computer.
    static std::optional<sf::IpAddress> LocalAddress(sf::SocketHandle handle);
    // The address this computer sends from towards the address; nothing is sent.
    static std::optional<sf::IpAddress> SourceTowards(const sf::IpAddress& address);

    // Reads what has come on a connected socket without waiting, as recv does: the count, 0
    // when the peer has closed it, below 0 when it failed (LastError says why).
    static std::ptrdiff_t Receive(sf::SocketHandle handle, char* buffer, std::size_t size);
    // The system's error number of the calling thread's last failed socket call.
    static int LastError();
    // Whether that error only says that the call would have waited, or was interrupted.
    static bool WouldWait(int error);
    // The system's words for its error number.
    static std::string ErrorText(int error);
};

}  // namespace ostrelvale
