#include "net/Link.h"

#include <utility>

namespace ostrelvale {

Link::Link(const NetSettings& settings)
    : settings_(settings), socket_(std::make_unique<Connection>()) {
    socket_->setBlocking(false);
}

void Link::Begin(std::unique_ptr<Connection> socket, std::string unread) {
    socket_ = std::move(socket);
    // Every wait is the frame loop's: no socket call may block it.
    socket_->setBlocking(false);
    unread_ = std::move(unread);
    unsent_.clear();
    began_ = Clock::now();
    stream_.Clear();
    atOwnPace_ = false;
}

void Link::Send(const std::string& record) {
    const Clock::time_point now = Clock::now();
    Flush();
    if (!atOwnPace_ || unsent_.size() < UnsentLimit) {
        unsent_ += record;
        if (settings_.ownPace && now - began_ < MarkTime) unsent_ += PositionMessage::FreeMark;
    }
    Flush();
    deadline_ = now + settings_.silenceLimit;
}

void Link::Flush() {
    if (unsent_.empty()) return;
    std::size_t count = 0;
    const sf::Socket::Status status = socket_->send(unsent_.data(), unsent_.size(), count);
    if (status == sf::Socket::Done || status == sf::Socket::Partial ||
        status == sf::Socket::NotReady)
        unsent_.erase(0, count);
    else
        unsent_.clear();  // the partner has gone: the polls say so
}

Link::Heard Link::PollReply() {
    Flush();
    Heard heard;
    if (!unread_.empty()) {
        // Sent while the server waited: what this receive would have delivered.
        heard.reply = std::exchange(unread_, {});
    } else {
        char buffer[ReceiveLimit];
        std::size_t count = 0;
        const sf::Socket::Status status = socket_->receive(buffer, sizeof buffer, count);
        if (status == sf::Socket::NotReady) {
            if (Clock::now() < deadline_) return heard;
            Close();
            heard.what = Heard::What::Silent;
            return heard;
        }
        if (status != sf::Socket::Done) {
            heard.what = Heard::What::Left;
            return heard;
        }
        heard.reply.assign(buffer, count);
    }
    heard.what = Heard::What::Reply;
    heard.agreed = Agrees(heard.reply, heard.records);
    return heard;
}

bool Link::Agrees(std::string_view bytes, std::vector<PositionMessage>& records) {
    if (!settings_.ownPace) return false;
    stream_.Push(bytes);
    // Until the mark has come the lockstep applies these bytes as its reply, and the stream only
    // keeps its place; the receive that brings the mark is the stream's, every record of it.
    std::vector<PositionMessage> taken = stream_.Take();
    if (!stream_.Marked()) return false;
    records = std::move(taken);
    atOwnPace_ = true;
    heard_ = Clock::now();
    return true;
}

Link::Heard Link::PollRecords() {
    Flush();
    Heard heard;
    heard.what = Heard::What::Reply;
    // Bounded, so that a partner that floods the connection still lets the frame go on.
    constexpr int MostReceives = 64;
    for (int receive = 0; receive < MostReceives; ++receive) {
        char buffer[ReceiveLimit];
        std::size_t count = 0;
        const sf::Socket::Status status = socket_->receive(buffer, sizeof buffer, count);
        if (status == sf::Socket::NotReady) break;
        if (status != sf::Socket::Done) {
            heard.what = Heard::What::Left;
            break;
        }
        stream_.Push(std::string_view(buffer, count));
        heard_ = Clock::now();
        if (stream_.Broken()) {
            // Nothing it sends can be read from now on: no use waiting for its silence.
            Close();
            heard.what = Heard::What::Broken;
            break;
        }
    }
    if (heard.what == Heard::What::Reply && Clock::now() - heard_ >= settings_.silenceLimit) {
        Close();
        heard.what = Heard::What::Silent;
        // The silence began with the last bytes.
        heard.since = heard_;
    }
    // The records that came before the end are the partner's last.
    heard.records = stream_.Take();
    if (heard.what == Heard::What::Left) atOwnPace_ = false;
    return heard;
}

void Link::Close() {
    socket_->disconnect();
    unread_.clear();
    unsent_.clear();
    atOwnPace_ = false;
}

}  // namespace ostrelvale
