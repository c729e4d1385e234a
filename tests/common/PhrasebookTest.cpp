/*
 * Checks how a problem and its list of arguments become text, once as a line for standard error
 * and once as a shorter text for the window. The same arguments serve both, but only the error
 * line has their control bytes escaped. A text may leave arguments unused or take them in another
 * order than the list's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Phrasebook.h"

namespace {

using namespace ostrelvale;

// Each problem's two lines, with their places filled: standard error's in full, the window's
// short.
TEST(Phrasebook, EachProblemHasItsLineAndItsText) {
    struct Case {
        Problem problem;
        std::vector<std::string> arguments;
        const char* errorLine;
        const char* statusText;
    };
    // For the router's refusal the error line takes arguments 2, 0 and 1, and the window's text 0,
    // 1, 3 and 4, so the order of the list matters to both. The error line turns a newline into
    // the four characters \x0a, while the window's text keeps the byte.
    const Case cases[] = {
        {Problem::NoSound,
         {"no sound device can be opened (no device)"},
         "no sound device can be opened (no device); the game plays without music",
         "No sound device: the game plays without music"},
        {Problem::CannotLoad,
         {"ressources/home.png", "no such file"},
         "cannot load ressources/home.png: no such file",
         "Cannot load ressources/home.png: no such file"},
        {Problem::CannotListen,
         {"4567", "Address already in use"},
         "cannot listen on port 4567: Address already in use",
         "Cannot listen on port 4567: Address already in use"},
        {Problem::NoFullScreen,
         {},
         "full screen is not available on this display; the game stays in its window",
         "Full screen is not available on this display"},
        {Problem::CannotAnswer,
         {"4567", "Address already in use"},
         "cannot answer copies looking for a game on UDP port 4567: Address already in use",
         "Cannot answer on UDP port 4567: Address already in use"},
        // The router's refusal is its own words: escaped like any outside text.
        {Problem::RouterRefused,
         {"4567", "192.168.1.20", "Action not\nauthorized", "3", "A"},
         "the router refused to forward the port (Action not\\x0aauthorized): to be reached from "
         "the internet, forward TCP port 4567 to 192.168.1.20 by hand",
         "The router refused: forward port 4567 to 192.168.1.20 by hand - 3 s - A gives up"},
        // Outside text is escaped on standard error, where it could forge a line.
        {Problem::CannotLoad,
         {"/tmp/a\x1b]0;t\a\nOstrelvale: forged/home.png", "no such file"},
         "cannot load /tmp/a\\x1b]0;t\\x07\\x0aOstrelvale: forged/home.png: no such file",
         "Cannot load /tmp/a\x1b]0;t\a\nOstrelvale: forged/home.png: no such file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Phrasebook::ErrorLine(c.problem, c.arguments), c.errorLine);
        EXPECT_EQ(Phrasebook::StatusText(c.problem, c.arguments), c.statusText);
    }
}

TEST(Phrasebook, FillsOnlyWholePlacesAndLeavesMissingArgumentsEmpty) {
    // With two arguments given, {2} has no value and becomes nothing. A brace without a number or
    // without its closing brace is copied as it stands, and a place used twice is filled twice.
    const std::pair<const char*, const char*> cases[] = {
        {"{0} and {1}", "a and b"},
        {"{2} is missing", " is missing"},
        {"{x} {} {0", "{x} {} {0"},
        {"{0}{0}{1}", "aab"},
        {"{", "{"},
    };
    for (const auto& [format, filled] : cases)
        EXPECT_EQ(Phrasebook::Fill(format, {"a", "b"}), filled) << format;
}

}  // namespace
