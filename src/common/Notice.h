#pragma once

#include <string>

namespace ostrelvale {

// Everything the player is told, each in the phrasebook's words: the problems, said on standard
// error and for a few seconds on the window's status line; what the connection does, said on the
// status line while it waits and for a few seconds as news; and what a waiting server's home
// router did, said on both.
enum class Notice {
    Stopped,  // the connection does nothing: nothing to say
    // Problems.
    NoSound,
    CannotLoad,
    CannotLoadSong,  // the game then plays without music
    NoFullScreen,
    CannotListen,
    CannotAnswer,  // the UDP port that discovery queries come to
    // The connection.
    Serving,
    Connecting,
    Joining,      // connecting to a server that answered on the local network
    NoServerYet,  // nobody answered; tried again while C stays the key
    Searching,    // the same, looking for a game on the local network meanwhile
    Connected,
    FoundGame,  // connected to a server that answered on the local network
    AwaitingPeer,
    PeerLeft,
    PeerSilent,  // let go for its silence
    NotOurGame,  // let go for sending what no copy of this game writes
    FullPace,    // two copies of ours play at their own pace
    // The home router of a waiting server: it opened the port, or it did not.
    OpenOutside,
    NoRouter,
    RouterRefused,
    PrivateRouter,
    // The invite of a host for internet play: the key that copies it, copied, or none to copy.
    InviteKey,
    InviteCopied,
    NoInvite,
    // The field that asks for the other player's address: asking, an address it cannot read,
    // a name being looked up, a name that is no host's.
    AskAddress,
    WrongAddress,
    LookingUp,
    NoSuchHost,
};

// Why a home router would not forward the port, when it does not say so in words of its own.
enum class RouterRefusal {
    InItsWords,     // the router's own words, or a library's for its answer
    ErrorNumber,    // an answer the library has no words for, by its number
    NotAuthorised,  // NAT-PMP's refusals
    NoOuterNetwork,
    NoRoom,
    NoOuterAddress,  // it answered but named no outer address
    NotConnected,    // it says it is not connected to the internet
};

// The facts a notice's words name, each by its own name; a notice names only its own, and the
// others stay empty.
struct Facts {
    std::string port;     // the game's port, or the router's outer one
    std::string address;  // the partner's, the server's, where to forward the port to
    std::string file;     // a resource file's name, which the line says
    std::string path;     // where it is, which standard error says
    std::string reason;   // why, in the system's or a device's words
    std::string where;    // where another computer finds this one
    std::string outer;    // the router's own outer address
    std::string silence;  // how long the partner said nothing, in seconds
    std::string seconds;  // how long a wait has lasted
    std::string link;     // an invite

    bool operator==(const Facts& other) const {
        return port == other.port && address == other.address && file == other.file &&
               path == other.path && reason == other.reason && where == other.where &&
               outer == other.outer && silence == other.silence && seconds == other.seconds &&
               link == other.link;
    }
};

}  // namespace ostrelvale
