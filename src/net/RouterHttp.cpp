/*
 * Makes one HTTP request to a numeric IPv4 address and returns the answer only once it is whole.
 * Get and Post parse the URL, build the request text and hand both to Exchange, which connects,
 * sends and receives on a socket of its own under one deadline. After every receive, all the bytes
 * so far go to Whole, which starts again from the first byte and so keeps no state between calls.
 * Every failure comes back as None, while an HTTP error status is an ordinary Reply for the caller
 * to judge.
 */
#include "net/RouterHttp.h"

#include <algorithm>
#include <cctype>

#include "common/InviteLink.h"
#include "net/Connection.h"
#include "net/Sockets.h"

namespace ostrelvale {

namespace {

using Clock = std::chrono::steady_clock;

// The number of digits, in the base, that the text is: None when it is not one, or too long
// to be a size an answer within the bounds could have.
std::optional<std::size_t> Number(std::string_view text, int base) {
    // Eight digits at most keep the value within 32 bits, even as hexadecimal: FFFFFFFF is the
    // largest. An empty text is no number.
    if (text.empty() || text.size() > 8) return std::nullopt;
    std::size_t value = 0;
    for (const char c : text) {
        // A sign, a space or a letter outside the base gives -1, which refuses the whole text. In
        // base 16, "1a" gives 1, then 1 * 16 + 10 = 26.
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : base == 16 && std::isxdigit(static_cast<unsigned char>(c))
                              ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                              : -1;
        if (digit < 0) return std::nullopt;
        value = value * base + static_cast<std::size_t>(digit);
    }
    return value;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A header's value, spaces around it left out; None when the head has no such header.
std::optional<std::string_view> Header(std::string_view head, const std::string& lowerHead,
                                       std::string_view name) {
    // The leading line break ties the name to the start of a line, so it is not found inside
    // another header's name or value.
    const std::string wanted = "\r\n" + Lower(name) + ":";
    const std::size_t at = lowerHead.find(wanted);
    if (at == std::string::npos) return std::nullopt;
    // Lowercasing keeps every byte in its place, so an offset found in lowerHead holds in head
    // too, and the value keeps its own case.
    std::string_view value = head.substr(at + wanted.size());
    value = value.substr(0, value.find("\r\n"));
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return value;
}

// The chunks of a body joined: None until the last chunk has come, or when they are no chunks.
std::optional<std::string> Unchunked(std::string_view chunks) {
    std::string body;
    for (;;) {
        const std::size_t lineEnd = chunks.find("\r\n");
        if (lineEnd == std::string_view::npos) return std::nullopt;
        // A chunk's size may be followed by extensions after a semicolon. With none, find gives
        // npos, or a place in later data, and the line's end is the smaller of the two.
        const std::string_view sizeText = chunks.substr(0, std::min(lineEnd, chunks.find(';')));
        const std::optional<std::size_t> size = Number(sizeText, 16);
        if (!size) return std::nullopt;
        if (*size == 0) return body;  // what trailers follow are of no use here
        chunks.remove_prefix(lineEnd + 2);
        // The chunk's data and the line break behind it must both be there. For
        // "4\r\nabcd\r\n0\r\n", 3 bytes of size line go, then 6 are needed and taken, and the next
        // size, 0, ends the body.
        if (chunks.size() < *size + 2) return std::nullopt;
        body.append(chunks.substr(0, *size));
        chunks.remove_prefix(*size + 2);
    }
}

// Waits for the socket to be ready as watched until the deadline; false when it is past.
bool WaitFor(Sockets::Watch watch, Clock::time_point deadline) {
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        // The cast to milliseconds rounds down, so one is added back to keep the wait from ending
        // just short of the deadline. A wait that merely times out goes round again, and the clock
        // decides.
        const Sockets::Waited waited = Sockets::Wait(watch, left + std::chrono::milliseconds(1));
        if (waited == Sockets::Waited::Ready) return true;
        if (waited == Sockets::Waited::Failed) return false;
    }
}

}  // namespace

std::optional<RouterHttp::Address> RouterHttp::Address::Parse(std::string_view url) {
    constexpr std::string_view Scheme = "http://";
    if (url.substr(0, Scheme.size()) != Scheme) return std::nullopt;
    url.remove_prefix(Scheme.size());
    const std::size_t pathAt = url.find('/');
    const std::string_view authority = url.substr(0, pathAt);
    Address address;
    address.host = std::string(authority.substr(0, authority.find(':')));
    if (!InviteLink::Dotted(address.host)) return std::nullopt;
    // Anything beyond the host starts with its colon, so a colon with no digits behind it is
    // refused rather than read as port 80.
    if (authority.size() > address.host.size()) {
        const std::string_view portText = authority.substr(address.host.size() + 1);
        const std::optional<std::size_t> port =
            portText.size() <= 5 ? Number(portText, 10) : std::nullopt;
        if (!port || *port == 0 || *port > 65535) return std::nullopt;
        address.port = static_cast<unsigned short>(*port);
    }
    if (pathAt != std::string_view::npos) address.path = std::string(url.substr(pathAt));
    return address;
}

std::optional<RouterHttp::Reply> RouterHttp::Whole(std::string_view received, bool ended) {
    const std::size_t headEnd = received.find("\r\n\r\n");
    if (headEnd == std::string_view::npos) return std::nullopt;
    // The head keeps the line break of its last header, so that each header's value, the last
    // one's too, ends in one.
    const std::string_view head = received.substr(0, headEnd + 2);
    const std::string_view body = received.substr(headEnd + 4);
    constexpr std::string_view Version = "HTTP/1.";
    // In "HTTP/1.1 200 OK" the minor version is at index 7, the space at 8 and the status in 9 to
    // 11.
    const std::optional<std::size_t> status =
        head.substr(0, Version.size()) == Version && head.size() > 12 && head[8] == ' '
            ? Number(head.substr(9, 3), 10)
            : std::nullopt;
    if (!status) return std::nullopt;
    const std::string lowerHead = Lower(head);
    Reply reply;
    reply.status = static_cast<int>(*status);
    // Chunks are looked for first: when an answer carries a Content-Length as well, that length is
    // ignored.
    if (const auto coding = Header(head, lowerHead, "Transfer-Encoding");
        coding && Lower(*coding) == "chunked") {
        std::optional<std::string> joined = Unchunked(body);
        if (!joined) return std::nullopt;
        reply.body = std::move(*joined);
    } else if (const auto length = Header(head, lowerHead, "Content-Length")) {
        const std::optional<std::size_t> size = Number(*length, 10);
        // Too few bytes give None even after a close, so an answer cut short is not taken for
        // whole. Bytes beyond the length are dropped.
        if (!size || body.size() < *size) return std::nullopt;
        reply.body = std::string(body.substr(0, *size));
    } else {
        if (!ended) return std::nullopt;  // the close marks its end
        reply.body = std::string(body);
    }
    return reply;
}

std::optional<RouterHttp::Reply> RouterHttp::Get(std::string_view url) {
    const std::optional<Address> address = Address::Parse(url);
    if (!address) return std::nullopt;
    // Asking for the close lets an answer with neither a length nor chunks end at once instead of
    // running into the deadline.
    return Exchange(*address, "GET " + address->path + " HTTP/1.1\r\nHost: " + address->host + ":" +
                                  std::to_string(address->port) + "\r\nConnection: close\r\n\r\n");
}

std::optional<RouterHttp::Reply> RouterHttp::Post(std::string_view url, std::string_view action,
                                                  std::string_view body) {
    const std::optional<Address> address = Address::Parse(url);
    if (!address) return std::nullopt;
    return Exchange(
        *address, "POST " + address->path + " HTTP/1.1\r\nHost: " + address->host + ":" +
                      std::to_string(address->port) +
                      "\r\nContent-Type: text/xml; charset=\"utf-8\"\r\nSOAPAction: \"" +
                      std::string(action) + "\"\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + std::string(body));
}

std::optional<RouterHttp::Reply> RouterHttp::Exchange(const Address& address,
                                                      const std::string& request) {
    // Set once, before connecting, so that the connect, the sends and the receives share the same
    // time and a slow device cannot renew it.
    const Clock::time_point deadline = Clock::now() + MostTime;
    const std::optional<std::uint32_t> host = InviteLink::Dotted(address.host);
    if (!host) return std::nullopt;
    // Nothing on it blocks: every wait is the deadline's.
    Connection socket;
    socket.setBlocking(false);
    const sf::Socket::Status connecting = socket.connect(sf::IpAddress(*host), address.port);
    if (socket.Handle() == Sockets::NoHandle) return std::nullopt;
    // A program this one starts must not keep the router's connection.
    Sockets::KeepFromChildren(socket.Handle());
    if (connecting != sf::Socket::Done && connecting != sf::Socket::NotReady) return std::nullopt;
    // A connect under way makes the socket writable when it ends, whether it succeeded or not. The
    // socket's error tells which.
    if (!WaitFor(Sockets::Watch::Writing(socket.Handle()), deadline) || socket.Error() != 0)
        return std::nullopt;
    // A send may take only part of the request, or nothing when NotReady. Adding up what it took
    // resumes at the first unsent byte.
    for (std::size_t sent = 0; sent < request.size();) {
        if (!WaitFor(Sockets::Watch::Writing(socket.Handle()), deadline)) return std::nullopt;
        std::size_t took = 0;
        const sf::Socket::Status status =
            socket.send(request.data() + sent, request.size() - sent, took);
        if (status != sf::Socket::Done && status != sf::Socket::Partial &&
            status != sf::Socket::NotReady)
            return std::nullopt;
        sent += took;
    }
    // Asked for after the connect, when the system has chosen the local address that leads to this
    // device.
    const std::optional<sf::IpAddress> own = Sockets::LocalAddress(socket.Handle());
    if (!own) return std::nullopt;
    std::string received;
    for (;;) {
        if (!WaitFor(Sockets::Watch::Reading(socket.Handle()), deadline)) return std::nullopt;
        // Read raw: the library's receive takes a reset for a close, and an answer cut short
        // by one would then pass for whole.
        char buffer[4096];
        // Room for one byte past the bound lets an answer that is too long show itself: with 65536
        // bytes in, one more is read and the size check below refuses it.
        const std::size_t room = std::min(sizeof buffer, MostBytes - received.size() + 1);
        const std::ptrdiff_t got = Sockets::Receive(socket.Handle(), buffer, room);
        // A socket reported as readable may still have nothing to give, so this goes back to
        // waiting under the same deadline.
        if (got < 0 && Sockets::WouldWait(Sockets::LastError())) continue;
        if (got < 0) return std::nullopt;
        received.append(buffer, static_cast<std::size_t>(got));
        if (received.size() > MostBytes) return std::nullopt;
        // Judged before the close is, since receiving 0 bytes is what completes a body that has
        // neither length nor chunks.
        if (std::optional<Reply> reply = Whole(received, got == 0)) {
            reply->ownHost = own->toString();
            return reply;
        }
        if (got == 0) return std::nullopt;  // closed before it was whole
    }
}

}  // namespace ostrelvale
