#pragma once

#include <string>
#include <string_view>

#include "common/Notice.h"

namespace ostrelvale {

// Each notice's words, in one table keyed by the notice: the line on standard error (after the
// program's name), if it has one, and the status line's text. The two differ by design, the
// first in full and lower case like every line of the program's, the second short enough for
// the window. A place in the words is a fact's name in braces, as in "{port}". A wait's text
// ends with how long it has lasted and the key that gives it up, which the table adds itself.
class Phrasebook {
public:
    // The line for standard error, its facts with their unprintable bytes escaped; empty for a
    // notice said on the status line alone.
    static std::string ErrorLine(Notice notice, const Facts& facts = {});
    // The status line's text; a wait's with its seconds (Facts::seconds) and the key that gives
    // it up.
    static std::string StatusText(Notice notice, const Facts& facts = {});
    // Whether the notice lasts while the connection waits on it, rather than being news.
    static bool Waits(Notice notice);
    // Whether the status line says the notice as news once it is reported; the others it says
    // as the connection's status, or not at all (a problem for standard error alone).
    static bool SaidAsNews(Notice notice);
    // Why the router refused, as the player reads it; words are the router's own, or the number
    // of its answer.
    static std::string RefusalWords(RouterRefusal refusal, const std::string& words);
    // The words with their places filled; a place that names no fact stays as it is.
    static std::string Fill(std::string_view words, const Facts& facts);
};

}  // namespace ostrelvale
