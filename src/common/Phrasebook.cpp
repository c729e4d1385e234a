/*
 * Turns a problem and its arguments into words for the player, as a line for standard error or as
 * a shorter status text. Both forms sit side by side in one table indexed by the problem's value,
 * and both go through the same filling of numbered places. The error line escapes its arguments
 * first, while the status text takes them as they come.
 */
#include "common/Phrasebook.h"

#include <array>
#include <cstddef>

#include "common/PositionMessage.h"

namespace ostrelvale {

namespace {

struct Phrase {
    std::string errorLine;
    std::string statusText;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays good.
const Phrase& PhraseOf(Problem problem) {
    static const std::string withoutMusic(Phrasebook::WithoutMusic);
    // In the order of Problem.
    static const std::string byHand =
        ": to be reached from the internet, forward TCP port {0} to {1} by hand";
    // Number {2} is left to the router's own words, so the seconds and the key keep their numbers
    // in all three phrases that end this way.
    static const std::string wait = " - {3} s - {4} gives up";
    static const std::array<Phrase, 9> phrases = {{
        {"{0}; " + withoutMusic, "No sound device: " + withoutMusic},
        {"cannot load {0}: {1}", "Cannot load {0}: {1}"},
        {"cannot listen on port {0}: {1}", "Cannot listen on port {0}: {1}"},
        {"full screen is not available on this display; the game stays in its window",
         "Full screen is not available on this display"},
        {"cannot answer copies looking for a game on UDP port {0}: {1}",
         "Cannot answer on UDP port {0}: {1}"},
        {"waiting for the other player at {0} port {1} (opened on your router)",
         "Waiting for the other player at {0} port {1} (opened on your router) - {2} s - {3} "
         "gives up"},
        {"no router answered" + byHand,
         "No router answered: forward port {0} to {1} by hand" + wait},
        {"the router refused to forward the port ({2})" + byHand,
         "The router refused: forward port {0} to {1} by hand" + wait},
        {"the router's outer address {2} is private, so another router stands between it and "
         "the internet" +
             byHand,
         "The router's address is private: forward port {0} to {1} by hand" + wait},
    }};
    static_assert(std::tuple_size_v<decltype(phrases)> ==
                      static_cast<std::size_t>(Problem::PrivateRouter) + 1,
                  "one phrase for every problem");
    return phrases[static_cast<std::size_t>(problem)];
}

}  // namespace

std::string Phrasebook::ErrorLine(Problem problem, const std::vector<std::string>& arguments) {
    // The arguments come from outside (a path, a device's words): escaped as a peer's bytes
    // are, they can neither forge a line nor send the terminal a control sequence.
    std::vector<std::string> shown;
    // Escaping comes before filling, so the phrase's own text is left untouched.
    for (const std::string& argument : arguments) shown.push_back(EscapeUnprintable(argument));
    return Fill(PhraseOf(problem).errorLine, shown);
}

std::string Phrasebook::StatusText(Problem problem, const std::vector<std::string>& arguments) {
    return Fill(PhraseOf(problem).statusText, arguments);
}

// One pass over the format: inserted text is not searched again, so an argument holding "{1}"
// appears as written.
std::string Phrasebook::Fill(std::string_view format, const std::vector<std::string>& arguments) {
    std::string words;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // In "port {0}" the brace is at 5 and 5 + 2 < 8, so it counts; a lone brace at the end is
        // copied.
        const bool place = format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
                           format[i + 1] >= '0' && format[i + 1] <= '9';
        if (!place) {
            words += format[i];
            continue;
        }
        const auto index = static_cast<std::size_t>(format[i + 1] - '0');
        // A place without an argument leaves nothing: {4} with three arguments vanishes.
        if (index < arguments.size()) words += arguments[index];
        i += 2;
    }
    return words;
}

}  // namespace ostrelvale
