#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ostrelvale {

// What copies of the game say on UDP, at the game's port number, to find each other on a local
// network: a client broadcasts the query, a waiting server answers with the TCP port it listens
// on. The digit after the mark is the version of these words. An answer is never longer than
// the query, so that nobody can make a copy send more than it was sent.
struct DiscoveryWords {
    static constexpr std::string_view Query = "OSTRELVALE?1 WHO WAITS";
    static constexpr std::string_view AnswerStart = "OSTRELVALE!1 ";
    static constexpr std::size_t LongestAnswer = AnswerStart.size() + 5;  // port 65535
    static_assert(LongestAnswer <= Query.size());

    static std::string Answer(unsigned short port) {
        return std::string(AnswerStart) + std::to_string(port);
    }

    // The port an answer names: digits only, without a leading zero, from 1 to 65535.
    static std::optional<unsigned short> PortOf(std::string_view answer) {
        if (answer.substr(0, AnswerStart.size()) != AnswerStart) return std::nullopt;
        const std::string_view digits = answer.substr(AnswerStart.size());
        if (digits.empty() || digits.size() > 5 || digits[0] == '0') return std::nullopt;
        unsigned long port = 0;
        for (const char digit : digits) {
            if (digit < '0' || digit > '9') return std::nullopt;
            port = port * 10 + static_cast<unsigned long>(digit - '0');
        }
        if (port > 65535) return std::nullopt;
        return static_cast<unsigned short>(port);
    }
};

}  // namespace ostrelvale
