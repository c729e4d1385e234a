/*
 * Builds and parses the text of an invite: a scheme, a host and an optional port. Read strips the
 * scheme, splits at the first colon and accepts the result only if IsHost and PortOf both pass.
 * Malformed text gives an empty optional or false. The functions share no state, so they can be
 * called in any order.
 */
#include "common/InviteLink.h"

#include <algorithm>
#include <cctype>

namespace ostrelvale {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsLabel(std::string_view label) {
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
        return false;
    return std::all_of(label.begin(), label.end(),
                       [](char c) { return IsDigit(c) || IsLetter(c) || c == '-'; });
}

// Whether the text begins with the prefix, whose letters are lower case, in either case.
bool BeginsWith(std::string_view text, std::string_view prefix) {
    // The size test must come first: std::equal reads as many characters of the text as the prefix
    // has.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // The cast matters because std::tolower is undefined for negative char values,
               // which bytes outside ASCII can give.
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

std::string InviteLink::Make(const std::string& host, unsigned short port) {
    return std::string(Scheme) + host + ":" + std::to_string(port);
}

std::optional<std::uint32_t> InviteLink::Dotted(std::string_view text) {
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        const std::size_t end = part < 3 ? text.find('.') : text.size();
        if (end == std::string_view::npos || end == 0 || end > 3) return std::nullopt;
        const std::string_view number = text.substr(0, end);
        if (!std::all_of(number.begin(), number.end(), IsDigit)) return std::nullopt;
        // "0" passes but "010" does not, since some parsers read a leading zero as octal.
        if (number.size() > 1 && number[0] == '0') return std::nullopt;
        const int value = std::stoi(std::string(number));
        if (value > 255) return std::nullopt;
        address = address << 8 | static_cast<std::uint32_t>(value);
        // After the last part there is no dot to skip, so the minimum keeps the removal within the
        // text.
        text.remove_prefix(std::min(text.size(), end + 1));
    }
    return address;
}

bool InviteLink::IsNumber(std::string_view host) {
    return host.find_first_not_of("0123456789.") == std::string_view::npos;
}

bool InviteLink::IsAddressCharacter(char c) {
    return IsDigit(c) || IsLetter(c) || c == '.' || c == '-' || c == ':';
}

bool InviteLink::IsMeant(std::string_view text) {
    return BeginsWith(text, Scheme.substr(0, Scheme.find(':') + 1));
}

bool InviteLink::IsHost(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    // Digits and dots alone are an address or nothing: "10.1" is no host name.
    if (IsNumber(host)) return Dotted(host).has_value();
    // Checks one label per turn. A trailing or doubled dot leaves an empty label, which IsLabel
    // refuses.
    for (;;) {
        const std::size_t dot = host.find('.');
        if (!IsLabel(host.substr(0, dot))) return false;
        if (dot == std::string_view::npos) return true;
        host.remove_prefix(dot + 1);
    }
}

// At most five digits keeps std::stoi in range; refusing a leading zero also rules out port 0.
std::optional<unsigned short> InviteLink::PortOf(std::string_view digits) {
    if (digits.empty() || digits.size() > 5 || digits[0] == '0' ||
        !std::all_of(digits.begin(), digits.end(), IsDigit))
        return std::nullopt;
    const int port = std::stoi(std::string(digits));
    if (port > 65535) return std::nullopt;
    return static_cast<unsigned short>(port);
}

std::optional<InviteLink::Parts> InviteLink::Read(std::string_view link) {
    if (!BeginsWith(link, Scheme)) return std::nullopt;
    link.remove_prefix(Scheme.size());
    if (!link.empty() && link.back() == '/') link.remove_suffix(1);
    const std::size_t colon = link.find(':');
    Parts parts;
    parts.host = std::string(link.substr(0, colon));
    if (!IsHost(parts.host)) return std::nullopt;
    if (colon != std::string_view::npos) {
        // A colon promises a port, so "host:" is refused, while a host without a colon is
        // accepted.
        parts.port = PortOf(link.substr(colon + 1));
        if (!parts.port) return std::nullopt;
    }
    return parts;
}

}  // namespace ostrelvale
