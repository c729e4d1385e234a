#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ostrelvale {

// An invite to a game on the internet, as a link one player copies and sends the other over
// any chat: ostrelvale://HOST:PORT. Opening it starts the game joining that host and port.
// Only this exact shape is read: nothing in a link reaches anything but the host and the port.
struct InviteLink {
    static constexpr std::string_view Scheme = "ostrelvale://";

    struct Parts {
        std::string host;                    // four dotted numbers, or a host name
        std::optional<unsigned short> port;  // none: the game's own
    };

    static std::string Make(const std::string& host, unsigned short port);
    // The host and port of "ostrelvale://HOST[:PORT][/]", the scheme's letters in either case;
    // None for anything else: another scheme, a user, a path, a query, an escape, a space.
    static std::optional<Parts> Read(std::string_view link);
    // Whether the text could name a host: four numbers from 0 to 255 joined by dots, or a host
    // name of labels of letters, digits and '-', each 1 to 63 long and not beginning or ending
    // with '-', joined by dots, 253 characters at most.
    static bool IsHost(std::string_view host);
    // A port as a link or an address writes it: 1 to 65535, digits only, no leading zero.
    static std::optional<unsigned short> PortOf(std::string_view digits);
    // Four numbers from 0 to 255 joined by dots, none with a leading zero, which other programs
    // read as octal: the address, in host order; None for anything else.
    static std::optional<std::uint32_t> Dotted(std::string_view text);
    // Whether a host is written as a number, of digits and dots alone: an address or nothing,
    // never a name.
    static bool IsNumber(std::string_view host);
    // Whether the character may be part of HOST[:PORT].
    static bool IsAddressCharacter(char c);
    // Whether the text is meant as a link: it begins with the scheme's name and its colon, in
    // either case, so that it is read as one, and refused as one.
    static bool IsMeant(std::string_view text);
};

}  // namespace ostrelvale
