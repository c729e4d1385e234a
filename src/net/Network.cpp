#include "net/Network.h"

#include "common/KeyCodes.h"

namespace ostrelvale {

Network::Network() : state_(NetStopped), serverAddress_("127.0.0.1") {}

Network::~Network() {
    listener_.close();
    connection_.disconnect();
}

void Network::HandleKey(std::int32_t keyInput) {
    if (IsConnected()) {
        if (IsKey(keyInput, KeyA)) {
            state_ = NetStopped;
            connection_.disconnect();  // the next S listens again
        }
        return;
    }
    if (IsKey(keyInput, KeyC)) {
        // The client never listens itself: with no server around, its own listener would be
        // the one on the port and it would connect to itself. Releasing the port also lets
        // the other copy become the server.
        listener_.close();
        if (connection_.connect(serverAddress_, NetworkPort) == sf::Socket::Done)
            state_ = NetClient;
    } else if (IsKey(keyInput, KeyS)) {
        listener_.Listen(NetworkPort);
        if (listener_.AcceptLive(connection_) == sf::Socket::Done) {
            // A connected copy does not listen: a third copy would otherwise connect into the
            // backlog and wait for ever for its first record.
            listener_.close();
            peerAddress_ = connection_.getRemoteAddress();
            state_ = NetServer;
        }
    }
}

std::string Network::Exchange(const std::string& message) {
    replyText_.clear();
    std::size_t sent = 0;
    // Sent without SIGPIPE: once the peer has gone the send just fails and the game goes on.
    connection_.send(message.data(), message.size(), sent);
    char buffer[ReceiveLimit];
    receivedCount_ = 0;
    connection_.receive(buffer, sizeof buffer, receivedCount_);
    replyText_.append(buffer, receivedCount_);
    return replyText_;
}

}  // namespace ostrelvale
