#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>

#include "common/KeyCodes.h"
#include "net/Connection.h"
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
// A client that leaves or stays silent before its first record is no partner: the exchange
// drops it and the server waits for the next client within that exchange.
class Network {
public:
    static constexpr std::size_t ReceiveLimit = 128;
    // Stops the connection, and gives up any wait of it when the watch hears it.
    static constexpr std::int32_t StopKey = KeyA;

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
    // What it is doing or waiting for, or what last happened to it; read between its calls
    // and by the watch during its waits.
    const NetStatus& Status() const { return status_; }

    // Kept for the design, never called by the game, whose frames always hand a watch: the
    // same calls waiting as if the player never gave up, for tests and benchmarks.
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
    bool Connect(WaitWatch& watch);
    ExchangeEnd ExchangeOnce(const std::string& message, WaitWatch& watch);
    // Listens, accepts the next live client and stops listening; false when given up. keyInput
    // is the key that asked for it, for a failure's report.
    bool Serve(std::int32_t keyInput, WaitWatch& watch);
    bool Accept(WaitWatch& watch);
    void Stop();
    void Tell(NetStatus::What what, sf::IpAddress address = sf::IpAddress::None, int error = 0);

    NetSettings settings_;
    FailureReport failures_;
    NetState state_;
    std::string replyText_;
    std::size_t receivedCount_ = 0;
    Listener listener_;
    Connection connection_;
    // Whether the connected peer has sent anything yet.
    bool heardPeer_ = false;
    NetStatus status_;
    NetStatus connected_;  // what the status goes back to once the peer's record has come
};

}  // namespace ostrelvale
