#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "net/Network.h"

// A test seam that stands in for the game's frame loop where it holds a frame on the
// connection: each call runs to the end of its wait, sleeping on the connection's sockets
// between looks at the player, and gives the wait up when the stand-in player asks to. Without
// a player the wait goes on until it ends by itself (a test's time limit stops a hang).
namespace held {

// Asked at every look a wait takes, as the loop hears the window's events.
class Player {
public:
    virtual bool GivesUp() = 0;

protected:
    ~Player() = default;
};

inline ostrelvale::Arrivals Finish(ostrelvale::Network& network, Player* player = nullptr) {
    ostrelvale::Arrivals news = network.Poll();
    while (news.waiting) {
        network.Sleep(ostrelvale::Network::LookPeriod);
        news = network.Poll();
        if (news.waiting && player && player->GivesUp()) {
            network.GiveUp();
            return ostrelvale::Arrivals{};
        }
    }
    return news;
}

// The frame's key, and the wait it starts.
inline void Press(ostrelvale::Network& network, std::int32_t key, Player* player = nullptr) {
    network.HandleKey(key);
    Finish(network, player);
}

// The record sent and the reply waited for, as the frame's exchange; empty when given up.
inline std::string Exchange(ostrelvale::Network& network, const std::string& message,
                            Player* player = nullptr) {
    network.Exchange(message);
    return Finish(network, player).reply.value_or("");
}

}  // namespace held
