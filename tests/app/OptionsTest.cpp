#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/PairedCopy.h"
#include "common/GameKeys.h"

namespace {

using namespace ostrelvale;

using Action = Options::Action;

// The vector is taken by value, so putting the program name in front changes this copy and not the
// caller's row. Without that name the first argument would sit in the program's place: {"--port",
// "5000"} has to arrive as three entries. The array has no null pointer after its last entry,
// unlike the argv of main, so the count alone marks its end. The characters stay the caller's and
// must live through the call.
Options Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "ostrelvale");
    return Options::Parse(static_cast<int>(arguments.size()), arguments.data());
}

// What a command line asks for and, for play, the connection it sets up, where the walking
// keys come from, how the window opens and which key the first frame takes; combinations that
// contradict each other are refused. Bad command lines are in the end-to-end table of
// tests/e2e/arguments.sh, with their messages.
TEST(Options, CommandLinesSetTheConnectionTheKeysTheScreenAndTheStart) {
    struct Case {
        std::vector<const char*> arguments;
        Action action;
        sf::IpAddress server;
        unsigned short port;
        const char* keys;  // null: walking keys from the window's events
        unsigned scale = 1;
        bool fullScreen = false;
        std::optional<sf::Keyboard::Key> firstKey = std::nullopt;  // --serve, --join, --pair
        bool pair = false;
        ScreenSettings::Side side = ScreenSettings::Side::Middle;
    };
    const sf::IpAddress local = sf::IpAddress::LocalHost;
    const auto S = sf::Keyboard::S, C = sf::Keyboard::C;
    const auto Left = ScreenSettings::Side::Left, Right = ScreenSettings::Side::Right;
    const Case cases[] = {
        {{}, Action::Play, local, NetworkPort, nullptr},
        {{"--port", "5000"}, Action::Play, local, 5000, nullptr},
        {{"--port=1"}, Action::Play, local, 1, nullptr},
        {{"--port", "65535"}, Action::Play, local, 65535, nullptr},
        {{"--connect", "10.213.4.1"},
         Action::Play,
         sf::IpAddress(10, 213, 4, 1),
         NetworkPort,
         nullptr},
        {{"--connect=localhost", "--port=80"}, Action::Play, local, 80, nullptr},
        {{"--connect", "10.0.0.1", "--connect", "10.0.0.2"},
         Action::Play,
         sf::IpAddress(10, 0, 0, 2),
         NetworkPort,
         nullptr},
        {{"--keys", "arrows"}, Action::Play, local, NetworkPort, "arrows"},
        {{"--keys=ijkl"}, Action::Play, local, NetworkPort, "ijkl"},
        {{"--keys", "ijkl", "--keys", "arrows"}, Action::Play, local, NetworkPort, "arrows"},
        {{"--keys", "ijkl", "--port", "5000"}, Action::Play, local, 5000, "ijkl"},
        {{"--scale", "2"}, Action::Play, local, NetworkPort, nullptr, 2},
        {{"--scale=8", "--fullscreen"}, Action::Play, local, NetworkPort, nullptr, 8, true},
        {{"--fullscreen", "--port", "80", "--scale", "1"},
         Action::Play,
         local,
         80,
         nullptr,
         1,
         true},
        {{"--scale", "03", "--keys", "ijkl"}, Action::Play, local, NetworkPort, "ijkl", 3},
        // --serve and --join press S or C before the first frame; --pair makes this copy the
        // first player's, serving, with the arrows, on the left.
        {{"--serve"}, Action::Play, local, NetworkPort, nullptr, 1, false, S},
        {{"--join"}, Action::Play, local, NetworkPort, nullptr, 1, false, C},
        {{"--join", "--join", "--keys", "ijkl"},
         Action::Play,
         local,
         NetworkPort,
         "ijkl",
         1,
         false,
         C},
        {{"--pair"}, Action::Play, local, NetworkPort, "arrows", 1, false, S, true, Left},
        {{"--pair", "--scale", "2"},
         Action::Play,
         local,
         NetworkPort,
         "arrows",
         2,
         false,
         S,
         true,
         Left},
        // The first copy's window is on the left, whatever --side says: refused.
        {{"--pair", "--side", "right"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--side", "right", "--join"},
         Action::Play,
         local,
         NetworkPort,
         nullptr,
         1,
         false,
         C,
         false,
         Right},
        {{"--side=left"}, Action::Play, local, NetworkPort, nullptr, 1, false, {}, false, Left},
        // Internet play, whichever key starts it; the two copies of --pair share a keyboard.
        {{"--serve", "--internet"}, Action::Play, local, NetworkPort, nullptr, 1, false, S},
        {{"--internet"}, Action::Play, local, NetworkPort, nullptr},
        // Joining over the internet with no address, the window asks for it: no C at once.
        {{"--join", "--internet"}, Action::Play, local, NetworkPort, nullptr},
        {{"--internet=yes"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--pair", "--internet"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--lockstep", "--serve"}, Action::Refuse, local, NetworkPort, nullptr},
        // An invite joins its host and port over the internet, as C does.
        {{"--invite", "ostrelvale://127.0.0.1:5000"},
         Action::Play,
         local,
         5000,
         nullptr,
         1,
         false,
         C},
        {{"--invite=ostrelvale://127.0.0.1/", "--scale", "2"},
         Action::Play,
         local,
         NetworkPort,
         nullptr,
         2,
         false,
         C},
        {{"--invite", "ostrelvale://127.0.0.1", "--join"},
         Action::Refuse,
         local,
         NetworkPort,
         nullptr},
        {{"--invite", "ostrelvale://127.0.0.1", "--pair"},
         Action::Refuse,
         local,
         NetworkPort,
         nullptr},
        {{"--invite", "--serve"}, Action::Refuse, local, NetworkPort, nullptr},
        // The link alone, as a desktop opens it, is the invite; one at most.
        {{"ostrelvale://127.0.0.1:5000"}, Action::Play, local, 5000, nullptr, 1, false, C},
        {{"ostrelvale://127.0.0.1", "ostrelvale://127.0.0.1"},
         Action::Refuse,
         local,
         NetworkPort,
         nullptr},
        {{"--serve", "ostrelvale://127.0.0.1"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"ostrelvale:--serve"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--help"}, Action::ShowHelp, local, NetworkPort, nullptr},
        {{"--help", "--bogus"}, Action::ShowHelp, local, NetworkPort, nullptr},
        {{"--version"}, Action::ShowVersion, local, NetworkPort, nullptr},
        {{"--port", "0"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--port", "x", "--help"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--keys", "wasd"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--keys", "ARROWS"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--scale", "9"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--scale", "0"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--serve", "--join"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--join", "--serve"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--pair", "--keys", "arrows"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--keys", "ijkl", "--pair"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--pair", "--serve"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--join", "--pair"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--pair", "--port", "5000"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--connect", "10.0.0.1", "--pair"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--pair", "--side", "left"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--pair", "--fullscreen"}, Action::Refuse, local, NetworkPort, nullptr},
        {{"--side", "middle"}, Action::Refuse, local, NetworkPort, nullptr},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* argument : c.arguments) line += std::string(argument) + ' ';
        const Options options = Parse(c.arguments);
        EXPECT_EQ(options.What(), c.action) << line;
        if (c.action != Action::Play) continue;
        EXPECT_EQ(options.Net().serverAddress, c.server) << line;
        // C looks for a game on the local network only with --join and no address named, and
        // only --serve answers those that look.
        const bool joinsNobodyNamed =
            line.find("--join") != std::string::npos && line.find("--connect") == std::string::npos;
        EXPECT_EQ(options.Net().findServer, joinsNobodyNamed && !options.Net().internet) << line;
        EXPECT_EQ(options.Net().askAddress, joinsNobodyNamed && options.Net().internet) << line;
        EXPECT_EQ(options.Net().answerQueries, line.find("--serve") != std::string::npos) << line;
        EXPECT_EQ(options.Net().port, c.port) << line;
        EXPECT_EQ(options.Input().walkKeys, c.keys ? WalkKeys::Named(c.keys) : nullptr) << line;
        EXPECT_EQ(options.Screen().scale, c.scale) << line;
        EXPECT_EQ(options.Screen().fullScreen, c.fullScreen) << line;
        EXPECT_EQ(options.Input().firstKey, c.firstKey) << line;
        EXPECT_EQ(options.Pair(), c.pair) << line;
        EXPECT_EQ(options.Screen().side, c.side) << line;
        // Only internet play offers the copy's own pace: a plain copy is in lockstep.
        EXPECT_EQ(options.Net().internet, line.find("--internet") != std::string::npos ||
                                              line.find("ostrelvale:") != std::string::npos)
            << line;
        EXPECT_EQ(options.Net().ownPace, options.Net().internet) << line;
        EXPECT_EQ(options.Complaint(), "") << line;
    }
}

// An invite that names its host is looked up in the window, beside the frames: nothing is
// resolved at start-up, C is not pressed, and the window joins once it has found the name.
TEST(Options, AnInviteNamingAHostLeavesTheLookUpToTheWindow) {
    for (const char* link :
         {"ostrelvale://game.example.org:4600", "ostrelvale://localhost:4600/"}) {
        const Options options = Parse({"--invite", link});
        ASSERT_EQ(options.What(), Action::Play) << link << ": " << options.Complaint();
        const std::string host = std::string(link).substr(13, std::string(link).find(':', 13) - 13);
        EXPECT_EQ(options.Net().lookUp, host) << link;
        EXPECT_TRUE(options.Net().askAddress) << link;
        EXPECT_EQ(options.Net().port, 4600) << link;
        EXPECT_TRUE(options.Net().internet && options.Net().ownPace) << link;
        EXPECT_FALSE(options.Net().findServer) << link;
        EXPECT_FALSE(options.Input().firstKey) << link;
    }
}

// --connect takes four numbers from 0 to 255 joined by dots, or a name to resolve; whatever
// else the C library would read as an address is refused before any name is looked up.
TEST(Options, ConnectTakesADottedAddressOrAHostName) {
    struct Case {
        const char* host;
        std::optional<sf::IpAddress> server;  // none: refused
    };
    const Case cases[] = {
        {"192.168.1.20", sf::IpAddress(192, 168, 1, 20)},
        {"0.0.0.0", sf::IpAddress(0, 0, 0, 0)},
        {"255.255.255.255", sf::IpAddress(255, 255, 255, 255)},
        {"10.0.0.1", sf::IpAddress(10, 0, 0, 1)},
        {"localhost", sf::IpAddress::LocalHost},
        {"192.168.1", std::nullopt},
        {"10.1", std::nullopt},
        {"0", std::nullopt},
        {"2130706433", std::nullopt},
        {"0x7f.1", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {"0177.0.0.1", std::nullopt},
        {"010.0.0.1", std::nullopt},
        {"127.0.0.01", std::nullopt},
        {"256.0.0.1", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.", std::nullopt},
        {".1.2.3", std::nullopt},
        {"1..2.3", std::nullopt},
        {"127.0.0.1 x", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        const Options options = Parse({"--connect", c.host});
        if (c.server) {
            ASSERT_EQ(options.What(), Action::Play) << c.host << ": " << options.Complaint();
            EXPECT_EQ(options.Net().serverAddress, *c.server) << c.host;
            // A name is kept as given, for the status line to show.
            EXPECT_EQ(options.Net().serverName, c.host == std::string("localhost") ? c.host : "")
                << c.host;
        } else {
            EXPECT_EQ(options.What(), Action::Refuse) << c.host;
            EXPECT_EQ(options.Complaint(),
                      "Ostrelvale: address '" + std::string(c.host) +
                          "' is not four numbers from 0 to 255 joined by dots, without leading "
                          "zeros (see 'ostrelvale --help')");
        }
    }
}

// Whatever the argument holds, the complaint is one short line of printable ASCII that shows
// it: an escape sequence is written out, never sent to the terminal, and a long one is cut.
TEST(Options, ComplaintsShowArgumentsEscapedAndCut) {
    const std::string raw = "\x1b]0;owned\x07\x1b[2J\xc3\xa9";
    const std::string shown = "\\x1b]0;owned\\x07\\x1b[2J\\xc3\\xa9";
    const std::string huge(100 * 1024, '9');
    const std::string cut = std::string(64, '9') + "...";
    struct Case {
        std::vector<std::string> arguments;
        std::string complaint;  // without the hint
    };
    const Case cases[] = {
        {{"--keys", raw}, "unknown keys '" + shown + "': the sets are arrows and ijkl"},
        {{"--port", raw}, "port '" + shown + "' is not a whole number from 1 to 65535"},
        {{"--scale=" + raw}, "scale '" + shown + "' is not a whole number from 1 to 8"},
        {{"--" + raw}, "unknown option '--" + shown + "'"},
        {{raw}, "unexpected argument '" + shown + "'"},
        {{"", "10.0.0.9"}, "unexpected argument ''"},
        {{"--serve", ""}, "unexpected argument ''"},
        {{"--keys", huge}, "unknown keys '" + cut + "': the sets are arrows and ijkl"},
        {{"--port", huge}, "port '" + cut + "' is not a whole number from 1 to 65535"},
        {{"-" + huge}, "unknown option '-" + cut.substr(1) + "'"},
        {{huge}, "unexpected argument '" + cut + "'"},
        {{"--connect", huge},
         "address '" + cut +
             "' is not four numbers from 0 to 255 joined by dots, without leading zeros"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> arguments;
        for (const std::string& argument : c.arguments) arguments.push_back(argument.c_str());
        const Options options = Parse(arguments);
        const std::string& complaint = options.Complaint();
        EXPECT_EQ(options.What(), Action::Refuse) << c.complaint;
        EXPECT_EQ(complaint, "Ostrelvale: " + c.complaint + " (see 'ostrelvale --help')");
        for (const char byte : complaint)
            ASSERT_TRUE(byte >= 0x20 && byte < 0x7F) << "byte " << int{byte} << " in " << complaint;
    }
}

// 70000 does not fit the 16 bits of a port: narrowed before the range check it would become 70000
// - 65536 = 4464 and pass as valid. The comparison is exact, so the complaint also carries no line
// end of its own.
TEST(Options, RefusalIsOneLineWithAHint) {
    const Options options = Parse({"--port", "70000"});
    ASSERT_EQ(options.What(), Action::Refuse);
    EXPECT_EQ(options.Complaint(),
              "Ostrelvale: port '70000' is not a whole number from 1 to 65535 (see 'ostrelvale "
              "--help')");
}

// Each part is searched for on its own, so the order of the usage text is free, but wording and
// spacing within a part are not. The key entries begin with a line end and two spaces because a
// bare S or C would be found in almost any text. The default port and the scale range are written
// out as text and must follow the usage when it changes.
TEST(Options, UsageNamesTheOptionsTheKeysAndTheDefaultPort) {
    const std::string usage = Options::Usage();
    for (const char* part : {"--connect HOST",
                             "--port N",
                             "--keys SET",
                             "--scale N",
                             "--fullscreen",
                             "--help",
                             "--version",
                             "(default 4567)",
                             "from 1 to 8",
                             "\n  S ",
                             "\n  C ",
                             "\n  A ",
                             "\n  F11 ",
                             "arrow keys",
                             "arrows  the arrow keys",
                             "ijkl    I, J, K, L for up, left, down, right",
                             "--keys arrows",
                             "--keys ijkl",
                             "--serve",
                             "--join",
                             "--pair",
                             "--side SIDE"})
        EXPECT_NE(usage.find(part), std::string::npos) << part << " in\n" << usage;
}

// The second copy that --pair starts reads its command line as the second player's: the ijkl
// keys, joining at once the first copy at the loopback address only, on the port given, on the
// right, at the first copy's scale and full screen.
TEST(Options, PairedCopysCommandLineMakesTheSecondPlayer) {
    struct Case {
        unsigned short port;
        unsigned scale;
        bool fullScreen;
    };
    // The rows take both ends of the port range and of the scale range, and full screen both on
    // and off.
    const Case cases[] = {{1, 1, false}, {NetworkPort, 3, true}, {65535, 8, false}};
    for (const Case& c : cases) {
        ScreenSettings first;
        first.scale = c.scale;
        first.fullScreen = c.fullScreen;
        // The first copy is set to the left so that finding the second on the right shows that the
        // side is not simply copied along with the scale and full screen.
        first.side = ScreenSettings::Side::Left;
        const std::vector<std::string> arguments = PairedCopy::Arguments(c.port, first);
        std::vector<const char*> argv;
        std::string line;
        for (const std::string& argument : arguments) {
            // The pointers lead into the strings of arguments, which must stay alive and unchanged
            // until the parser has read them.
            argv.push_back(argument.c_str());
            line += argument + ' ';
        }
        // This calls the parser directly, not the helper above, so the built arguments must
        // already start with the entry for the program's name.
        const Options options = Options::Parse(static_cast<int>(argv.size()), argv.data());
        ASSERT_EQ(options.What(), Action::Play) << line << options.Complaint();
        EXPECT_EQ(options.Net().serverAddress, sf::IpAddress::LocalHost) << line;
        // A plain --join would search the local network and could find another game, so the built
        // line has to name the loopback address, which turns the search off.
        EXPECT_FALSE(options.Net().findServer) << line;
        EXPECT_EQ(options.Net().port, c.port) << line;
        EXPECT_EQ(options.Input().walkKeys, WalkKeys::Named("ijkl")) << line;
        EXPECT_EQ(options.Input().firstKey, sf::Keyboard::C) << line;
        EXPECT_EQ(options.Screen().scale, c.scale) << line;
        EXPECT_EQ(options.Screen().fullScreen, c.fullScreen) << line;
        EXPECT_EQ(options.Screen().side, ScreenSettings::Side::Right) << line;
        // The second copy must not be a pair itself, or it would ask for a further copy in its
        // turn.
        EXPECT_FALSE(options.Pair()) << line;
    }
}

// The comparison is exact: a line end or an extra word in the version line fails it.
TEST(Options, VersionLineIsTheProjectsNameAndVersion) {
    EXPECT_EQ(Options::VersionLine(), PROGRAM_VERSION);
}

}  // namespace
