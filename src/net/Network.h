#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "common/KeyCodes.h"
#include "net/Connection.h"
#include "net/DiscoveryBeacon.h"
#include "net/DiscoverySearch.h"
#include "net/FailureReport.h"
#include "net/Listener.h"
#include "net/NetSettings.h"
#include "net/NetStatus.h"
#include "net/WaitWatch.h"

namespace ostrelvale {

using NetState = char;
constexpr NetState NetStopped = 'a';
constexpr NetState NetClient = 'c';
constexpr NetState NetServer = 's';

// The two-player connection over TCP. S waits for the other copy as the server, C connects to
// it as the client, A stops. The server's accept waits until a live client comes and each
// exchange until the peer's record arrives, which keeps two copies in lockstep; a connect
// gives up after the connect limit, an exchange after the silence limit. While it waits, the
// watch is asked every watch period whether to go on; when it gives up, the copy stops as
// after A. Only a server waiting for its client listens, so a third copy's C is refused at
// once while two play.
// A listen that fails (a busy port) is said on the error stream, with its reason, once for as
// long as the player holds S; the attempt itself goes on in every frame. A connect that fails
// says nothing there and is tried again in the next frame. What it is doing, or what last
// happened to it, is its status, for the window to say.
// While a server waits it also answers discovery queries at its port number; a client that
// may find its server (NetSettings::findServer) looks for one on the local networks for as long
// as nothing answers at its address.
// A client is a partner only once it has sent a record: while the server waits it holds every
// client that came, up to a few, and the first to send a record becomes the partner; the others
// are closed. One that leaves, stays silent or sends something else (a port scanner, a service
// probe) never keeps a live client out.
class Network {
public:
    static constexpr std::size_t ReceiveLimit = 128;
    // Stops the connection, and gives up any wait of it when the watch hears it.
    static constexpr std::int32_t StopKey = KeyA;
    // How many clients a waiting server holds before its first record; a newcomer beyond that
    // closes the one that has waited longest.
    static constexpr std::size_t CandidateLimit = 8;

    explicit Network(const NetSettings& settings = NetSettings{}, std::ostream& errors = std::cerr);
    ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    void HandleKey(std::int32_t keyInput, WaitWatch& watch);
    bool IsConnected() const { return state_ == NetClient || state_ == NetServer; }
    // Sends the message as it stands, then returns whatever one receive delivers (up to 128
    // bytes). Empty once the peer has gone or stayed silent past the limit, which closes the
    // connection; the state stays connected until A. Empty too when the watch gave up, which
    // stops the copy.
    std::string Exchange(const std::string& message, WaitWatch& watch);

    NetState State() const { return state_; }
    // The server this client found on the local network; None when it connected to its address,
    // or is not connected.
    const sf::IpAddress& Found() const { return found_; }
    // What it is doing or waiting for, or what last happened to it; read between its calls
    // and by the watch during its waits.
    const NetStatus& Status() const { return status_; }

    // For tests and benchmarks; the game's frames always hand a watch: the same calls,
    // waiting as if the player never gave up.
    void HandleKey(std::int32_t keyInput);
    std::string Exchange(const std::string& message);

private:
    enum class WaitEnd { Ready, TimedOut, GivenUp };
    // PeerGone: it closed, or stayed silent past the limit and was disconnected.
    enum class ExchangeEnd { Received, PeerGone, GivenUp };

    using Deadline = std::chrono::steady_clock::time_point;
    static Deadline After(std::chrono::milliseconds limit);

    // Waits until the socket is ready for the poll events, the deadline has passed or the
    // watch gives up.
    WaitEnd WaitFor(int handle, short events, Deadline deadline, WaitWatch& watch) const;
    bool Connect(const sf::IpAddress& address, unsigned short port, WaitWatch& watch);
    // Connects to the server address, or else to a server found on the local network.
    bool Join(WaitWatch& watch);
    ExchangeEnd ExchangeOnce(const std::string& message, WaitWatch& watch);
    // A client accepted while the server waits, with what it has sent so far.
    struct Candidate {
        std::unique_ptr<Connection> socket;
        std::string heard;
    };

    // Listens, waits for the first client to send a record and stops listening; false when
    // given up. keyInput is the key that asked for it, for a failure's report.
    bool Serve(std::int32_t keyInput, WaitWatch& watch);
    bool AwaitPartner(WaitWatch& watch);
    void TakeArrivals(std::vector<Candidate>& candidates);
    // Reads what the candidates have sent; true once one has sent a record, which then is the
    // connection, its bytes the reply of the first exchange.
    bool HearCandidates(std::vector<Candidate>& candidates);
    void Stop();
    void Tell(NetStatus::What what, sf::IpAddress address = sf::IpAddress::None, int error = 0);

    NetSettings settings_;
    FailureReport failures_;
    NetState state_;
    std::string replyText_;
    std::size_t receivedCount_ = 0;
    Listener listener_;
    // Held by pointer so that a waiting server's candidate can become it.
    std::unique_ptr<Connection> connection_;
    // The partner's first record, read while the server waited and not yet handed out.
    std::string firstRecord_;
    DiscoveryBeacon beacon_;
    DiscoverySearch search_;
    sf::IpAddress found_ = sf::IpAddress::None;
    NetStatus status_;
    NetStatus connected_;  // what the status goes back to once the peer's record has come
};

}  // namespace ostrelvale
