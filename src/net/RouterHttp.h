#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrelvale {

// HTTP with the home router, for its UPnP description and control calls: one exchange on a
// connection of its own, to a numeric IPv4 address, read only up to a small size and time. A
// device that sends more, or takes longer, is not answering: an endless description costs the
// game neither memory nor a wait.
class RouterHttp {
public:
    // The most an answer may hold, headers and all, and the longest an exchange may take from
    // connecting to the last byte. A router's description is a few kilobytes, sent at once.
    static constexpr std::size_t MostBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds MostTime{1500};

    // "http://HOST[:PORT][/PATH]", HOST four dotted numbers, PORT 1 to 65535.
    struct Address {
        std::string host;
        unsigned short port = 80;
        std::string path = "/";

        static std::optional<Address> Parse(std::string_view url);
    };

    struct Reply {
        int status = 0;       // the HTTP status
        std::string body;     // chunks joined, when it came in chunks
        std::string ownHost;  // this computer's address on the connection, as the device sees it
    };

    // Fetches the address; None when it is no address, or nothing whole came within the bounds.
    static std::optional<Reply> Get(std::string_view url);
    // Makes a SOAP call to the address: action is the SOAPAction, "SERVICE#NAME".
    static std::optional<Reply> Post(std::string_view url, std::string_view action,
                                     std::string_view body);

    // The body of a whole answer, as far as it has come: None while more is to come, or when
    // the answer can never be whole. ended: the device has closed the connection.
    static std::optional<Reply> Whole(std::string_view received, bool ended);

private:
    static std::optional<Reply> Exchange(const Address& address, const std::string& request);
};

}  // namespace ostrelvale
