#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

using namespace ostrelvale;

using Action = Options::Action;

Options Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "ostrelvale");
    return Options::Parse(static_cast<int>(arguments.size()), arguments.data());
}

// What a command line asks for and, for play, the connection it sets up. Bad command lines are
// in the end-to-end table of tests/e2e/arguments.sh, with their messages.
TEST(Options, GoodCommandLinesSetTheServerAndThePort) {
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        sf::IpAddress server;
        unsigned short port;
    };
    const sf::IpAddress local = sf::IpAddress::LocalHost;
    const Case cases[] = {
        {{}, Action::Play, local, NetworkPort},
        {{"--port", "5000"}, Action::Play, local, 5000},
        {{"--port=1"}, Action::Play, local, 1},
        {{"--port", "65535"}, Action::Play, local, 65535},
        {{"--connect", "10.213.4.1"}, Action::Play, sf::IpAddress(10, 213, 4, 1), NetworkPort},
        {{"--connect=localhost", "--port=80"}, Action::Play, local, 80},
        {{"--connect", "10.0.0.1", "--connect", "10.0.0.2"},
         Action::Play,
         sf::IpAddress(10, 0, 0, 2),
         NetworkPort},
        {{"--help"}, Action::ShowHelp, local, NetworkPort},
        {{"--help", "--bogus"}, Action::ShowHelp, local, NetworkPort},
        {{"--version"}, Action::ShowVersion, local, NetworkPort},
        {{"--port", "0"}, Action::Refuse, local, NetworkPort},
        {{"--port", "x", "--help"}, Action::Refuse, local, NetworkPort},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* argument : c.arguments) line += std::string(argument) + ' ';
        const Options options = Parse(c.arguments);
        EXPECT_EQ(options.What(), c.action) << line;
        if (c.action != Action::Play) continue;
        EXPECT_EQ(options.Net().serverAddress, c.server) << line;
        EXPECT_EQ(options.Net().port, c.port) << line;
        EXPECT_EQ(options.Complaint(), "") << line;
    }
}

TEST(Options, RefusalIsOneLineWithAHint) {
    const Options options = Parse({"--port", "70000"});
    ASSERT_EQ(options.What(), Action::Refuse);
    EXPECT_EQ(options.Complaint(),
              "ostrelvale: port '70000' is not a whole number from 1 to 65535 (see 'ostrelvale "
              "--help')");
}

TEST(Options, UsageNamesTheOptionsTheKeysAndTheDefaultPort) {
    const std::string usage = Options::Usage();
    for (const char* part : {"--connect HOST", "--port N", "--help", "--version", "(default 4567)",
                             "\n  S ", "\n  C ", "\n  A ", "arrow keys"})
        EXPECT_NE(usage.find(part), std::string::npos) << part << " in\n" << usage;
}

TEST(Options, VersionLineIsTheProjectsNameAndVersion) {
    EXPECT_EQ(Options::VersionLine(), PROGRAM_VERSION);
}

}  // namespace
