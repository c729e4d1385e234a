// A bad home router, for the end-to-end tests of a copy that asks its router to forward a port.
// It runs in the router's namespace and answers on its address on the home side:
//   SSDP     an M-SEARCH to 239.255.255.250:1900 (the group joined on that address) gets an
//            answer whose LOCATION is the HTTP port below;
//   HTTP     TCP PORT, where a UPnP client fetches the router's description;
//   NAT-PMP  UDP 5351.
// slow:    the SSDP answer is good, but HTTP sends one byte a second and never ends, and
//          NAT-PMP answers nothing.
// garbage: SSDP answers noise besides a good answer, HTTP answers noise and closes, and every
//          NAT-PMP request gets datagrams that no NAT-PMP router sends.
// private: a router behind another one, or behind the provider's address translation: no
//          UPnP, and NAT-PMP gives its outer address as 100.64.7.1, a shared address that no
//          one on the internet reaches.
// stranger: another host of the home network that poses as its router: SSDP answers as the
//          router does, HTTP serves a gateway's description whose control address is this
//          host's and answers every call with success, NAT-PMP answers nothing.
// endless: SSDP answers as the router does, and HTTP sends a description that never ends,
//          EndlessRate bytes a second; NAT-PMP answers nothing.
// LOCATION, when given, is the description's address that SSDP answers with, wherever it is;
// else it is the HTTP port on ADDRESS.
// Prints "ready" once it listens, then a line for each thing it is asked ("ssdp", "http",
// "natpmp") and, in endless mode, "hung up after N bytes" for each client that closes; ends
// after three minutes in any case.
//
// Usage: fake_router slow|garbage|private|stranger|endless ADDRESS PORT [LOCATION]

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Lifetime = std::chrono::minutes(3);
constexpr auto TrickleStep = std::chrono::seconds(1);
// endless: a piece every EndlessStep, EndlessRate bytes a second in all: a fast router, and
// still a bounded load on the test's machine.
constexpr auto EndlessStep = std::chrono::milliseconds(10);
constexpr std::size_t EndlessRate = 16 << 20;
constexpr std::size_t EndlessPiece = EndlessRate / 100;
constexpr std::uint16_t SsdpPort = 1900;
constexpr std::uint16_t NatPmpPort = 5351;
constexpr char SsdpGroup[] = "239.255.255.250";

struct Client {
    int fd;
    std::size_t sent;  // slow: how much of the answer has gone out
    Clock::time_point due;
};

[[noreturn]] void die(const char* what) {
    std::perror(what);
    std::exit(1);
}

sockaddr_in address(in_addr host, std::uint16_t port) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr = host;
    where.sin_port = htons(port);
    return where;
}

int bound(int type, in_addr host, std::uint16_t port) {
    const int fd = socket(AF_INET, type, 0);
    const int on = 1;
    if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) die("socket");
    const sockaddr_in where = address(host, port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) die("bind");
    return fd;
}

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// The value of a header of an SSDP request, or an empty string.
std::string header(const std::string& request, const std::string& name) {
    std::size_t at = 0;
    while ((at = request.find("\r\n", at)) != std::string::npos) {
        at += 2;
        if (strncasecmp(request.c_str() + at, name.c_str(), name.size()) != 0 ||
            request.compare(at + name.size(), 1, ":") != 0)
            continue;
        std::size_t start = at + name.size() + 1;
        while (start < request.size() && request[start] == ' ') ++start;
        return request.substr(start, request.find("\r\n", start) - start);
    }
    return {};
}

std::string noise(std::size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

void sendTo(int fd, const std::string& bytes, const sockaddr_in& to) {
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

enum class Mode { Slow, Garbage, Private, Stranger, Endless };

// The next datagram on fd, with its sender; empty when there is none.
std::string receiveFrom(int fd, sockaddr_in& from) {
    char buffer[2048];
    socklen_t length = sizeof from;
    const ssize_t got =
        recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

void answerSsdp(int fd, Mode mode, const std::string& location) {
    const bool garbage = mode == Mode::Garbage;
    sockaddr_in from{};
    const std::string request = receiveFrom(fd, from);
    if (request.rfind("M-SEARCH", 0) != 0) return;  // our own NOTIFYs and the like
    say("ssdp");
    if (mode == Mode::Private) return;
    // A client keeps only the answers for the device type it searched for.
    std::string wanted = header(request, "ST");
    if (wanted.empty()) wanted = "urn:schemas-upnp-org:device:InternetGatewayDevice:1";
    if (garbage) {
        sendTo(fd, noise(700, 7), from);
        sendTo(fd,
               "HTTP/1.1 200 OK\r\nST: " + wanted + "\r\nLOCATION: http://" +
                   std::string(1500, '9') + "/\r\n\r\n",
               from);
    }
    sendTo(fd,
           "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nST: " + wanted +
               "\r\nUSN: uuid:0c9e8a3e-4f2b-4d7e-9b1a-0000000004d8::" + wanted +
               "\r\nEXT:\r\nSERVER: Linux UPnP/1.1 router/1.0\r\nLOCATION: " + location +
               "\r\n\r\n",
           from);
}

void answerNatPmp(int fd, Mode mode) {
    sockaddr_in from{};
    const std::string request = receiveFrom(fd, from);
    if (request.empty()) return;
    say("natpmp");
    if (mode == Mode::Private) {
        // Only the question for the outer address is answered: version 0, its answer's
        // operation, success, the seconds since the router started, the address.
        if (request != std::string(2, '\0')) return;
        sendTo(fd, std::string("\x00\x80\x00\x00\x00\x00\x01\x00\x64\x40\x07\x01", 12), from);
        return;
    }
    if (mode != Mode::Garbage) return;  // the request is never answered
    // A version no router speaks, an operation no request asked for, one byte, and a datagram
    // far longer than any answer.
    sendTo(fd, std::string("\x07\x80\x00\x00", 4) + noise(8, 1), from);
    sendTo(fd, std::string("\x00\x05\x00\x00", 4) + noise(12, 2), from);
    sendTo(fd, std::string(1, '\xff'), from);
    sendTo(fd, "\x2a" + noise(1023, 3), from);
}

// garbage: an answer that starts as HTTP and turns to noise, or noise alone, then the close.
void answerGarbage(int fd, unsigned count) {
    char request[4096];
    pollfd one{fd, POLLIN, 0};
    if (poll(&one, 1, 500) > 0) (void)recv(fd, request, sizeof request, 0);
    const std::string answer =
        count % 2 ? "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 40000\r\n\r\n"
                    "<?xml version=\"1.0\"?><root><device><serviceList><service><controlURL>" +
                        noise(3000, count)
                  : noise(5000, count);
    (void)send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(fd);
}

// stranger: a gateway's description, devices and services as miniupnpd writes them, every
// control address on this host.
std::string Description(const std::string& self) {
    const auto service = [&self](const char* type, const char* id, const char* control) {
        return std::string("<serviceList><service><serviceType>urn:schemas-upnp-org:service:") +
               type + "</serviceType><serviceId>urn:upnp-org:serviceId:" + id +
               "</serviceId><controlURL>" + self + "/ctl/" + control +
               "</controlURL><eventSubURL>/evt/" + control + "</eventSubURL><SCPDURL>/" + control +
               ".xml</SCPDURL></service></serviceList>";
    };
    return "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\">"
           "<specVersion><major>1</major><minor>0</minor></specVersion><device>"
           "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>"
           "<friendlyName>Home router</friendlyName><manufacturer>Home</manufacturer>"
           "<modelName>Router</modelName><UDN>uuid:0c9e8a3e-4f2b-4d7e-9b1a-0000000004d9</UDN>"
           "<deviceList><device>"
           "<deviceType>urn:schemas-upnp-org:device:WANDevice:1</deviceType>"
           "<friendlyName>WAN device</friendlyName>"
           "<UDN>uuid:0c9e8a3e-4f2b-4d7e-9b1a-0000000004da</UDN>" +
           service("WANCommonInterfaceConfig:1", "WANCommonIFC1", "CmnIfCfg") +
           "<deviceList><device>"
           "<deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:1</deviceType>"
           "<friendlyName>WAN connection</friendlyName>"
           "<UDN>uuid:0c9e8a3e-4f2b-4d7e-9b1a-0000000004db</UDN>" +
           service("WANIPConnection:1", "WANIPConn1", "IPConn") +
           "</device></deviceList></device></deviceList></device></root>\r\n";
}

// stranger: the answer to a control call, a success whatever it asked, with the values that
// make it look like a connected gateway with a public outer address.
std::string ControlAnswer(const std::string& request) {
    std::string action = header(request, "SOAPAction");
    action.erase(std::remove(action.begin(), action.end(), '"'), action.end());
    const std::size_t hash = action.find('#');
    const std::string service = action.substr(0, hash);
    const std::string name = hash == std::string::npos ? "" : action.substr(hash + 1);
    std::string values;
    if (name == "GetStatusInfo")
        values =
            "<NewConnectionStatus>Connected</NewConnectionStatus>"
            "<NewLastConnectionError>ERROR_NONE</NewLastConnectionError><NewUptime>1000</"
            "NewUptime>";
    else if (name == "GetExternalIPAddress")
        values = "<NewExternalIPAddress>11.45.99.1</NewExternalIPAddress>";
    else if (name == "GetCommonLinkProperties")
        values =
            "<NewWANAccessType>Ethernet</NewWANAccessType><NewPhysicalLinkStatus>Up"
            "</NewPhysicalLinkStatus>";
    return "<?xml version=\"1.0\"?>\r\n<s:Envelope "
           "xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:" +
           name + "Response xmlns:u=\"" + service + "\">" + values + "</u:" + name +
           "Response></s:Body></s:Envelope>\r\n";
}

// stranger: reads one request, headers and body, waiting half a second at most for each
// piece; answers it and closes.
void answerStranger(int fd, const std::string& self) {
    std::string request;
    char piece[4096];
    for (;;) {
        const std::size_t end = request.find("\r\n\r\n");
        if (end != std::string::npos &&
            request.size() >=
                end + 4 + std::strtoul(header(request, "Content-Length").c_str(), nullptr, 10))
            break;
        pollfd one{fd, POLLIN, 0};
        if (request.size() > 65536 || poll(&one, 1, 500) <= 0) break;
        const ssize_t got = recv(fd, piece, sizeof piece, 0);
        if (got <= 0) break;
        request.append(piece, static_cast<std::size_t>(got));
    }
    const std::string body =
        request.rfind("POST", 0) == 0 ? ControlAnswer(request) : Description(self);
    const std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=\"utf-8\"\r\n"
        "Connection: close\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    (void)send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(fd);
}

// endless: the description's beginning, then the same elements over and over.
std::string EndlessPart(std::size_t sent) {
    static const std::string start =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n"
        "<?xml version=\"1.0\"?>\r\n<root xmlns=\"urn:schemas-upnp-org:device-1-0\"><device>"
        "<deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:1</deviceType>";
    static std::string again;
    if (again.empty())
        while (again.size() < EndlessPiece) again += "<friendlyName>Home router</friendlyName>";
    return sent == 0 ? start + again : again;
}

}  // namespace

int main(int argc, char** argv) {
    const std::pair<const char*, Mode> modes[] = {{"slow", Mode::Slow},
                                                  {"garbage", Mode::Garbage},
                                                  {"private", Mode::Private},
                                                  {"stranger", Mode::Stranger},
                                                  {"endless", Mode::Endless}};
    const auto named = argc == 4 || argc == 5
                           ? std::find_if(std::begin(modes), std::end(modes),
                                          [argv](const auto& entry) {
                                              return entry.first == std::string(argv[1]);
                                          })
                           : std::end(modes);
    in_addr home{};
    const int port = argc >= 4 ? std::atoi(argv[3]) : 0;
    if (named == std::end(modes) || inet_pton(AF_INET, argv[2], &home) != 1 || port <= 0 ||
        port > 65535) {
        std::fprintf(stderr,
                     "usage: %s slow|garbage|private|stranger|endless ADDRESS PORT [LOCATION]\n",
                     argv[0]);
        return 2;
    }
    const Mode mode = named->second;
    const bool garbage = mode == Mode::Garbage;
    const std::string self = "http://" + std::string(argv[2]) + ":" + argv[3];
    const std::string location = argc == 5 ? argv[4] : self + "/rootDesc.xml";

    in_addr any{};
    any.s_addr = htonl(INADDR_ANY);
    const int ssdp = bound(SOCK_DGRAM, any, SsdpPort);
    ip_mreq group{};
    inet_pton(AF_INET, SsdpGroup, &group.imr_multiaddr);
    group.imr_interface = home;
    if (setsockopt(ssdp, IPPROTO_IP, IP_ADD_MEMBERSHIP, &group, sizeof group) != 0)
        die("joining the SSDP group");
    const int natPmp = bound(SOCK_DGRAM, home, NatPmpPort);
    const int http = bound(SOCK_STREAM, home, static_cast<std::uint16_t>(port));
    if (listen(http, 16) != 0) die("listen");
    say("ready");

    // slow: "HTTP/1.1 200 OK" and headers that never end, a byte at a time.
    const std::string trickle =
        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n" + std::string(100000, 'X');
    std::vector<Client> clients;
    unsigned accepted = 0;
    const auto end = Clock::now() + Lifetime;
    while (Clock::now() < end) {
        std::vector<pollfd> fds{{ssdp, POLLIN, 0}, {natPmp, POLLIN, 0}, {http, POLLIN, 0}};
        for (const Client& client : clients) fds.push_back({client.fd, POLLIN, 0});
        const bool pouring = mode == Mode::Endless && !clients.empty();
        poll(fds.data(), fds.size(), pouring ? 1 : 100);
        if (fds[0].revents & POLLIN) answerSsdp(ssdp, mode, location);
        if (fds[1].revents & POLLIN) answerNatPmp(natPmp, mode);
        if (fds[2].revents & POLLIN) {
            const int fd = accept(http, nullptr, nullptr);
            if (fd >= 0) {
                say("http");
                if (garbage)
                    answerGarbage(fd, ++accepted);
                else if (mode == Mode::Stranger)
                    answerStranger(fd, self);
                else
                    clients.push_back({fd, 0, Clock::now()});
            }
        }
        // What a client sends is read and dropped; a client that closes is let go.
        for (std::size_t i = 3; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char drop[1024];
            if (recv(fds[i].fd, drop, sizeof drop, 0) <= 0) {
                close(fds[i].fd);
                for (Client& client : clients) {
                    if (client.fd != fds[i].fd) continue;
                    client.fd = -1;
                    if (mode == Mode::Endless)
                        say(("hung up after " + std::to_string(client.sent) + " bytes").c_str());
                }
            }
        }
        const auto now = Clock::now();
        for (Client& client : clients) {
            if (client.fd < 0 || now < client.due) continue;
            if (mode == Mode::Endless) {
                // As much of the piece as the connection takes now; the rest is not sent.
                const std::string part = EndlessPart(client.sent);
                const ssize_t put =
                    send(client.fd, part.data(), part.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
                if (put > 0) client.sent += static_cast<std::size_t>(put);
                client.due = now + EndlessStep;
                continue;
            }
            if (send(client.fd, &trickle[client.sent % trickle.size()], 1, MSG_NOSIGNAL) != 1) {
                close(client.fd);
                client.fd = -1;
                continue;
            }
            ++client.sent;
            client.due = now + TrickleStep;
        }
        clients.erase(std::remove_if(clients.begin(), clients.end(),
                                     [](const Client& client) { return client.fd < 0; }),
                      clients.end());
    }
    return 0;
}
