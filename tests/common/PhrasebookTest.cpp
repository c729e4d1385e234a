#include <gtest/gtest.h>

#include <string>

#include "common/Phrasebook.h"

namespace {

using namespace ostrelvale;

Facts PortFacts(const char* port, const char* reason) {
    Facts facts;
    facts.port = port;
    facts.reason = reason;
    return facts;
}

// Each problem's two lines, with their places filled: standard error's in full, the window's
// short.
TEST(Phrasebook, EachProblemHasItsLineAndItsText) {
    struct Case {
        Notice notice;
        Facts facts;
        const char* errorLine;
        const char* statusText;
    };
    Facts noSound;
    noSound.reason = "no sound device can be opened (no device)";
    // Standard error names the file's path, the window its name.
    Facts load;
    load.file = "home.png";
    load.path = "ressources/home.png";
    load.reason = "no such file";
    // The router's refusal is its own words: escaped like any outside text.
    Facts refused = PortFacts("4567", "Action not\nauthorized");
    refused.address = "192.168.1.20";
    refused.seconds = "3";
    // Outside text is escaped on standard error, where it could forge a line.
    Facts forged;
    forged.file = "/tmp/a\x1b]0;t\a\nOstrelvale: forged/home.png";
    forged.path = forged.file;
    forged.reason = "no such file";
    const Case cases[] = {
        {Notice::NoSound, noSound,
         "no sound device can be opened (no device); the game plays without music",
         "No sound device: the game plays without music"},
        {Notice::CannotLoad, load, "cannot load ressources/home.png: no such file",
         "Cannot load home.png: no such file"},
        {Notice::CannotLoadSong, load,
         "cannot load ressources/home.png: no such file; the game plays without music",
         "Cannot load home.png: no such file"},
        {Notice::CannotListen, PortFacts("4567", "Address already in use"),
         "cannot listen on port 4567: Address already in use",
         "Cannot listen on port 4567: Address already in use"},
        {Notice::NoFullScreen,
         {},
         "full screen is not available on this display; the game stays in its window",
         "Full screen is not available on this display"},
        {Notice::CannotAnswer, PortFacts("4567", "Address already in use"),
         "cannot answer copies looking for a game on UDP port 4567: Address already in use",
         "Cannot answer on UDP port 4567: Address already in use"},
        {Notice::RouterRefused, refused,
         "the router refused to forward the port (Action not\\x0aauthorized): to be reached from "
         "the internet, forward TCP port 4567 to 192.168.1.20 by hand",
         "The router refused: forward port 4567 to 192.168.1.20 by hand - 3 s - A gives up"},
        {Notice::CannotLoad, forged,
         "cannot load /tmp/a\\x1b]0;t\\x07\\x0aOstrelvale: forged/home.png: no such file",
         "Cannot load /tmp/a\x1b]0;t\a\nOstrelvale: forged/home.png: no such file"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Phrasebook::ErrorLine(c.notice, c.facts), c.errorLine);
        EXPECT_EQ(Phrasebook::StatusText(c.notice, c.facts), c.statusText);
    }
}

TEST(Phrasebook, FillsOnlyPlacesThatNameAFactAndLeavesMissingFactsEmpty) {
    Facts facts;
    facts.port = "a";
    facts.address = "b";
    const std::pair<const char*, const char*> cases[] = {
        {"{port} and {address}", "a and b"},
        {"{file} is missing", " is missing"},
        {"{x} {} {port", "{x} {} {port"},
        {"{port}{port}{address}", "aab"},
        {"{", "{"},
    };
    for (const auto& [words, filled] : cases)
        EXPECT_EQ(Phrasebook::Fill(words, facts), filled) << words;
}

}  // namespace
