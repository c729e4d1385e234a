#pragma once

#include <SFML/Network/IpAddress.hpp>
#include <chrono>
#include <string>

namespace ostrelvale {

constexpr unsigned short NetworkPort = 4567;

// Where the client connects, the port of both roles, and how long the connection waits.
struct NetSettings {
    sf::IpAddress serverAddress = sf::IpAddress::LocalHost;
    // The host name the player gave for serverAddress, which the status line shows; empty when
    // the address was given as its number.
    std::string serverName;
    unsigned short port = NetworkPort;
    // Where S listens: every local address, or only the loopback one for the copies of --pair.
    sf::IpAddress listenAddress = sf::IpAddress::Any;
    // Whether the window asks the player for the server's address, typed or pasted, before C
    // joins it: for a copy that joins over the internet with no address given.
    bool askAddress = false;
    // A host name the window looks up at once and joins, as if typed there: an invite's, so that
    // a slow name server holds no start and a name not found is said in the window.
    std::string lookUp;
    // Whether C, while nothing answers at the server address, looks for a waiting copy on the
    // local networks and joins the first that answers. The command line asks for it with --join
    // when it names no address: a plain copy's C never joins a stranger's game.
    bool findServer = false;
    // Whether S, while it waits, answers copies that look for a game on the local networks. The
    // command line asks for it with --serve: a plain copy's S is found by nobody.
    bool answerQueries = false;
    // A server that does not answer a connect within this is taken as absent for this try.
    std::chrono::milliseconds connectLimit{3000};
    // A connected peer silent this long is taken as gone. Well above the longest frame a live
    // copy takes, so a slow copy is never dropped.
    std::chrono::milliseconds silenceLimit{10000};
    // Whether S, while it waits and while its partner plays, asks the home router to forward
    // the port to this computer. The command line asks for it with --internet: without it the
    // game speaks to no router.
    bool internet = false;
    // Whether the copy offers to play at its own pace: it marks its records in a connection's
    // first moments and follows a partner that marks its own. The command line asks for it
    // with --internet or an invite: without it the copy sends the plain records alone and
    // plays in lockstep, whatever its partner sends.
    bool ownPace = false;
};

}  // namespace ostrelvale
