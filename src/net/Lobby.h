#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/Connection.h"
#include "net/DiscoveryBeacon.h"
#include "net/Listener.h"
#include "net/NetSettings.h"
#include "net/Sockets.h"

namespace ostrelvale {

// Where a server waits for its partner: it listens on the port, answers discovery queries when
// it may be found, and holds the clients that came and may yet send a record, up to a few. The
// first to send a record is the partner; the others are closed. One that leaves, stays silent or
// sends something else (a port scanner, a service probe) never keeps a live client out. Nothing
// waits: each poll takes what has come.
class Lobby {
public:
    // Bytes read from a client before it is the partner, at most: a live copy's first record is
    // far shorter.
    static constexpr std::size_t ReceiveLimit = 128;
    // How many clients it holds before their first record. A newcomer beyond that takes the
    // place of the one that has waited longest of those that have had their grace and sent
    // nothing (or of those that have begun a record, when it has begun one too); with none such
    // it is closed at once.
    static constexpr std::size_t CandidateLimit = 8;
    static constexpr std::chrono::seconds CandidateGrace{1};
    // A newcomer with no place is heard this long before it is closed, up to as many at once as
    // places: a real client sends its record within its first moments, so strays that hold every
    // place never keep it out.
    static constexpr std::chrono::milliseconds HearingTime{200};

    // The partner, once one has sent a record: its connection, and what it sent so far, which
    // the first receive of the link delivers.
    struct Partner {
        std::unique_ptr<Connection> socket;
        std::string heard;
    };

    // A listener listening already, when given, is the first wait's.
    explicit Lobby(const NetSettings& settings, std::unique_ptr<Listener> listening = nullptr);
    ~Lobby() { Close(); }
    Lobby(const Lobby&) = delete;
    Lobby& operator=(const Lobby&) = delete;

    // Listens; false when the port cannot be had, ListenError saying why.
    bool Listen();
    int ListenError() const { return listener_->Error(); }
    // Where another computer finds the listener: this computer's addresses when it listens on
    // all of them, none when on the loopback address alone.
    std::vector<sf::IpAddress> Addresses() const;
    // Answers discovery queries at the port while it waits; false when the UDP port cannot be
    // had, BeaconError saying why.
    bool OpenBeacon();
    int BeaconError() const { return beacon_.Error(); }
    // Takes the clients that have come and hears all of them; the partner once one has sent a
    // record. Answers the queries that came meanwhile.
    std::optional<Partner> Poll();
    // Stops listening and answering; every client still held is closed.
    void Close();
    // What a wait sleeps on: the listener, the clients held, the beacon.
    void AddHandles(std::vector<Sockets::Watch>& watches) const;

private:
    using Clock = std::chrono::steady_clock;

    // A client accepted while the server waits, with what it has sent so far.
    struct Candidate {
        std::unique_ptr<Connection> socket;
        std::string heard;
        Clock::time_point admitted;
    };
    // What a candidate's bytes so far make of it.
    enum class Hearing { Partner, Maybe, NoPartner };

    // Accepts the clients that have come, reading what each has sent before it is admitted or
    // closed.
    std::optional<Partner> TakeArrivals();
    // Reads what the clients of the list have sent, closing those that are no partner.
    static std::optional<Partner> HearAll(std::vector<Candidate>& clients);
    static Hearing Hear(Candidate& candidate);
    // Holds a newcomer that may yet be the partner: in a place, or else for its hearing, or
    // closes it.
    void Admit(Candidate newcomer);
    // Gives the newcomer a place, taking one from a client that has had its grace when none is
    // free; false when there is none to take.
    bool Place(Candidate& newcomer);
    // The newcomers whose hearing is over get a place, or are closed.
    void EndHearings();

    const NetSettings settings_;
    std::unique_ptr<Listener> listener_;
    std::vector<Candidate> candidates_;
    std::vector<Candidate> hearing_;  // newcomers without a place, heard for HearingTime
    DiscoveryBeacon beacon_;
};

}  // namespace ostrelvale
