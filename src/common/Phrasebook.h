#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrelvale {

// The problems that reach the player, on standard error and on the window's status line.
enum class Problem {
    NoSound,       // what the sound output said
    CannotLoad,    // the file (a path on standard error, a name on the line), the reason
    CannotListen,  // the port, the reason
    NoFullScreen,  // nothing
    CannotAnswer,  // the UDP port that discovery queries come to, the reason
    // Not a problem but said the same way, once on standard error and on the status line: the
    // router's outer address and port, which the other player connects to.
    OpenOutside,
    // The home router did not forward the port: the port, this computer's address and, said on
    // standard error alone, the refusal's reason or the router's private outer address. The
    // status line's text then takes the wait's seconds and the key that gives it up.
    NoRouter,
    RouterRefused,
    PrivateRouter,
};

// Each problem's words, in one entry: the line on standard error (after the program's name) and
// the status line's text. The two differ by design, the first in full and lower case like every
// line of the program's, the second short enough for the window. {N} is the Nth argument the
// teller gives.
class Phrasebook {
public:
    // What a song that cannot be played means, said at the end of its line.
    static constexpr std::string_view WithoutMusic = "the game plays without music";

    // The line for standard error, its arguments with their unprintable bytes escaped.
    static std::string ErrorLine(Problem problem, const std::vector<std::string>& arguments = {});
    static std::string StatusText(Problem problem, const std::vector<std::string>& arguments = {});
    // The format with its places filled; a place with no argument is left empty.
    static std::string Fill(std::string_view format, const std::vector<std::string>& arguments);
};

}  // namespace ostrelvale
