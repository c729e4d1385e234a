#include "app/Options.h"

#include <cstdint>
#include <iomanip>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "app/OptionTable.h"
#include "app/Version.h"
#include "common/BuildSettings.h"
#include "common/GameKeys.h"
#include "common/InviteLink.h"
#include "common/PositionMessage.h"
#include "common/ProgramLine.h"
#include "scene/LibraryKeys.h"

namespace ostrelvale {

namespace {

using Id = OptionTable::Id;
using Value = OptionTable::Value;

// The command as typed, which the usage and the hint to --help show.
constexpr char Command[] = "ostrelvale";

std::string Name(Id id) {
    return OptionTable::Name(id);
}
std::string Spelled(Id id) {
    return OptionTable::Spelled(id);
}

// A whole number from low to high, digits only.
std::optional<unsigned> NumberIn(std::string_view text, unsigned low, unsigned high) {
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        value = value * 10 + static_cast<unsigned>(digit - '0');
        if (value > high) return std::nullopt;
    }
    if (value < low) return std::nullopt;
    return value;
}

// An argument as an error line shows it: with its unprintable bytes escaped, so that an escape
// sequence never reaches the terminal, and cut short, so that a pasted file gives one line.
std::string Shown(std::string_view argument) {
    constexpr std::size_t Longest = 64;
    if (argument.size() <= Longest) return EscapeUnprintable(argument);
    return EscapeUnprintable(argument.substr(0, Longest)) + "...";
}

// Whether the C libraries' address reader (inet_aton on Linux, inet_addr on Windows) takes the
// text as an address: one to four parts joined by dots, each decimal, octal after a 0 or hex
// after 0x, the last filling the bytes the others leave. Read here, the same on every system.
bool ReadAsNumbers(const std::string& text) {
    const auto Blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::vector<std::uint64_t> parts;
    std::size_t at = 0;
    for (;;) {
        unsigned base = 10;
        if (at < text.size() && text[at] == '0') {
            base = 8;
            ++at;
            if (at < text.size() && (text[at] == 'x' || text[at] == 'X')) {
                base = 16;
                ++at;
            }
        }
        const std::size_t digits = at;
        std::uint64_t value = 0;
        for (; at < text.size() && text[at] != '.' && !Blank(text[at]); ++at) {
            const char c = text[at];
            const unsigned digit = c >= '0' && c <= '9'   ? unsigned(c - '0')
                                   : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                                   : c >= 'A' && c <= 'F' ? unsigned(c - 'A' + 10)
                                                          : 16;
            if (digit >= base) return false;
            value = value * base + digit;
            if (value > 0xffffffffu) return false;
        }
        if (at == digits && base != 8) return false;  // an empty part, or 0x alone
        parts.push_back(value);
        if (at == text.size() || Blank(text[at])) break;  // the reader stops at a blank
        if (parts.size() == 4) return false;
        ++at;  // the dot
    }
    // Each part before the last is one byte; the last fills the rest.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        if (parts[i] > 0xff) return false;
    return parts.back() >> (8 * (5 - parts.size())) == 0;
}

// Text that is no host name: what the C library reads as an address, whose short, octal and
// hex forms ("10.1", "0", "2130706433", "0x7f.1") would quietly reach another machine than
// the one meant, and anything of digits and dots alone.
bool LooksLikeAnAddress(const std::string& text) {
    return ReadAsNumbers(text) || InviteLink::IsNumber(text);
}

// The names of the sets of walking keys, as in "arrows and ijkl".
std::string KeySetNames() {
    std::string names;
    const std::size_t count = GameKeys::WalkSets.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) names += i + 1 < count ? ", " : " and ";
        names += GameKeys::WalkSets[i].name;
    }
    return names;
}

// The help's keys, and its examples of two players.
std::string KeysAndExamples() {
    // A command of the examples, its comments lined up.
    const auto example = [](const std::string& arguments) {
        std::ostringstream line;
        line << "  " << std::left << std::setw(40) << Command + (" " + arguments);
        return line.str();
    };
    std::ostringstream usage;
    const auto key = [&usage](std::string_view name, std::string_view does) {
        usage << "  " << std::left << std::setw(16) << name << does << "\n";
    };
    usage << "\n"
          << "Keys:\n";
    key(GameKeys::Walk.name,
        std::string(GameKeys::Walk.does) + " (with " + Name(Id::Keys) + ", the keys of its set)");
    key(GameKeys::Serve.name, GameKeys::Serve.does);
    key(GameKeys::Join.name,
        std::string(GameKeys::Join.does) + "; with " + Name(Id::Join) + " and no");
    key("", Name(Id::Connect) + ", also look for it on the local network");
    key(GameKeys::Stop.name, GameKeys::Stop.does);
    key(GameKeys::FullScreen.name, GameKeys::FullScreen.does);
    // Ctrl+C and Ctrl+V each on two lines: what the key does goes on the second.
    key(GameKeys::CopyInvite.name,
        "with " + Name(Id::Internet) + ", while " + std::string(GameKeys::Serve.name) + " waits:");
    key("", std::string(GameKeys::CopyInvite.does));
    key(GameKeys::Paste.name, "with " + Name(Id::Join) + " " + Name(Id::Internet) +
                                  " and no address, in the window's line:");
    key("", std::string(GameKeys::Paste.does));
    usage << "\n"
          << "Two players at one keyboard:\n"
          << "  " << Command << " " << Name(Id::Pair) << "\n"
          << "or by hand, each walking with their own keys:\n"
          << example(Name(Id::Keys) + " " + std::string(GameKeys::WalkSets[0].name)) << "then "
          << GameKeys::Serve.name << " in its window\n"
          << example(Name(Id::Keys) + " " + std::string(GameKeys::WalkSets[1].name)) << "then "
          << GameKeys::Join.name << " in its window\n"
          << "\n"
          << "Two players on two computers of one network:\n"
          << example(Name(Id::Serve)) << "on one\n"
          << example(Name(Id::Join)) << "on the other\n"
          << "\n"
          << "Two players in two homes:\n"
          << example(Name(Id::Serve) + " " + Name(Id::Internet))
          << "at home: Ctrl+C copies the invite\n"
          << example(std::string(InviteLink::Scheme) + "PUBLIC:PORT")
          << "elsewhere, with the invite's link\n"
          << example(Name(Id::Join) + " " + Name(Id::Internet))
          << "elsewhere, typing the address\n";
    return usage.str();
}

}  // namespace

Options Options::Refused(const std::string& problem) {
    Options options;
    options.action_ = Action::Refuse;
    options.complaint_ =
        ProgramLine::Of(problem + " (see '" + Command + " " + Name(Id::Help) + "')");
    return options;
}

struct Options::Given {
    std::optional<std::string> host;
    std::optional<std::string> invite;
    bool serve = false, join = false, keys = false, port = false, side = false;
};

Options Options::Parse(int argc, const char* const argv[]) {
    Options options;
    Given given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // An option that takes a value may be given it after '=', as in "--port=80".
        const std::string_view name = argument.substr(0, argument.find('='));
        const OptionTable::Option* option = OptionTable::Named(name);
        const bool joined = name.size() < argument.size();
        // A link alone, as a desktop passes the one it opens: the invite it is.
        if (!option && InviteLink::IsMeant(argument) && !given.invite) {
            given.invite = std::string(argument);
            continue;
        }
        if (!option || (option->value == Value::None && joined)) {
            if (argument.size() > 1 && argument[0] == '-')
                return Refused("unknown option '" + Shown(argument) + "'");
            return Refused("unexpected argument '" + Shown(argument) + "'");
        }
        std::string value;
        if (option->value != Value::None) {
            if (joined)
                value = argument.substr(name.size() + 1);
            else if (i + 1 < argc && (option->value == Value::Number || argv[i + 1][0] != '-'))
                value = argv[++i];
            else
                return Refused("option " + std::string(option->name) + " needs a value");
        }
        if (option->id == Id::Help || option->id == Id::Version) {
            options.action_ = option->id == Id::Help ? Action::ShowHelp : Action::ShowVersion;
            return options;
        }
        if (const std::string problem = options.Take(*option, value, given); !problem.empty())
            return Refused(problem);
    }
    if (const std::string problem = options.Settle(given); !problem.empty())
        return Refused(problem);
    return options;
}

std::string Options::Take(const OptionTable::Option& option, const std::string& value,
                          Given& given) {
    // The options without a value each set one flag.
    const std::pair<Id, bool*> flags[] = {
        {Id::FullScreen, &screen_.fullScreen}, {Id::Serve, &given.serve}, {Id::Join, &given.join},
        {Id::Internet, &net_.internet},        {Id::Pair, &pair_},
    };
    for (const auto& [id, flag] : flags)
        if (option.id == id) *flag = true;
    switch (option.id) {
        case Id::Side:
            given.side = true;
            if (value != "left" && value != "right")
                return "side '" + value + "' is neither left nor right";
            screen_.side =
                value == "left" ? ScreenSettings::Side::Left : ScreenSettings::Side::Right;
            break;
        case Id::Keys:
            given.keys = true;
            input_.walkKeys = WalkKeys::Named(value);
            if (!input_.walkKeys)
                return "unknown keys '" + Shown(value) + "': the sets are " + KeySetNames();
            break;
        case Id::Port: {
            const std::optional<unsigned> port = NumberIn(value, 1, 65535);
            if (!port) return "port '" + Shown(value) + "' is not a whole number from 1 to 65535";
            net_.port = static_cast<unsigned short>(*port);
            given.port = true;
            break;
        }
        case Id::Scale: {
            const std::optional<unsigned> scale =
                NumberIn(value, ScreenSettings::MinScale, ScreenSettings::MaxScale);
            if (!scale)
                return "scale '" + Shown(value) + "' is not a whole number from " +
                       std::to_string(ScreenSettings::MinScale) + " to " +
                       std::to_string(ScreenSettings::MaxScale);
            screen_.scale = *scale;
            break;
        }
        case Id::Connect:
            if (value.empty()) return "option " + Name(Id::Connect) + " needs a host";
            given.host = value;
            break;
        case Id::Invite:
            given.invite = value;
            break;
        default:
            break;
    }
    return {};
}

std::string Options::Settle(Given& given) {
    if (given.invite)
        if (const std::string problem = TakeInvite(given); !problem.empty()) return problem;
    if (given.serve && given.join)
        return "options " + Name(Id::Serve) + " and " + Name(Id::Join) +
               " cannot be given together";
    // --pair chooses these itself: the keys, the roles, a free port of the loopback address,
    // both windows side by side; given, they would not do what they say.
    if (pair_) {
        const std::pair<bool, Id> chosen[] = {
            {given.keys, Id::Keys},
            {given.serve, Id::Serve},
            {given.join, Id::Join},
            {given.port, Id::Port},
            {given.host.has_value(), Id::Connect},
            {given.side, Id::Side},
            {screen_.fullScreen, Id::FullScreen},
            {net_.internet, Id::Internet},
        };
        for (const auto& [chose, id] : chosen)
            if (chose) return "option " + Name(Id::Pair) + " cannot be given with " + Name(id);
        // This copy is the first player's, on the left; the second copy joins it.
        input_.walkKeys = &GameKeys::WalkSets[0];
        input_.firstKey = LibraryKeys::KeyOf(GameKeys::Serve.code);
        screen_.side = ScreenSettings::Side::Left;
    } else if (given.serve || given.join) {
        input_.firstKey = LibraryKeys::KeyOf((given.serve ? GameKeys::Serve : GameKeys::Join).code);
    }
    if (given.host)
        if (const std::string problem = Resolve(*given.host); !problem.empty()) return problem;
    // Only a copy started to play on the network looks for a game there, or answers those
    // that look; with an address named, C asks nobody.
    net_.findServer = given.join && !given.host && !net_.internet;
    net_.answerQueries = given.serve;
    net_.ownPace = net_.internet;
    // Over the internet there is nothing to find: the window asks where the other player is.
    net_.askAddress = given.join && !given.host && net_.internet;
    if (net_.askAddress) input_.firstKey.reset();
    input_.windowCommands = net_.internet;
    return {};
}

std::string Options::TakeInvite(Given& given) {
    // The invite says where to join, and that it is over the internet: nothing else may.
    const std::pair<bool, Id> chosen[] = {
        {given.serve, Id::Serve}, {given.join, Id::Join},
        {given.port, Id::Port},   {given.host.has_value(), Id::Connect},
        {pair_, Id::Pair},        {net_.internet, Id::Internet},
    };
    for (const auto& [chose, id] : chosen)
        if (chose) return "option " + Name(Id::Invite) + " cannot be given with " + Name(id);
    const std::optional<InviteLink::Parts> parts = InviteLink::Read(*given.invite);
    if (!parts)
        return "invite '" + Shown(*given.invite) + "' is not a link " +
               std::string(InviteLink::Scheme) + "HOST[:PORT]";
    given.join = true;
    // A number is joined at once; a name is looked up in the window (NetSettings::lookUp).
    if (InviteLink::IsNumber(parts->host))
        given.host = parts->host;
    else
        net_.lookUp = parts->host;
    if (parts->port) {
        net_.port = *parts->port;
        given.port = true;
    }
    net_.internet = true;
    return {};
}

std::string Options::Resolve(const std::string& host) {
    if (LooksLikeAnAddress(host)) {
        const std::optional<std::uint32_t> address = InviteLink::Dotted(host);
        if (!address)
            return "address '" + Shown(host) +
                   "' is not four numbers from 0 to 255 joined by dots, without leading zeros";
        net_.serverAddress = sf::IpAddress(*address);
    } else {
        const sf::IpAddress address(host);
        if (address == sf::IpAddress::None) return "cannot resolve host '" + Shown(host) + "'";
        net_.serverAddress = address;
        net_.serverName = host;
    }
    return {};
}

std::string Options::Usage() {
    std::ostringstream usage;
    usage << "Usage: " << Command << " [" << Spelled(Id::Connect) << "] [" << Spelled(Id::Port)
          << "] [" << Spelled(Id::Keys) << "]\n"
          << "                  [" << Spelled(Id::Scale) << "] [" << Spelled(Id::FullScreen)
          << "] [" << Spelled(Id::Side) << "] [" << Spelled(Id::Serve) << " | " << Spelled(Id::Join)
          << "]\n"
          << "                  [" << Spelled(Id::Internet) << "]\n"
          << "       " << Command << " " << Spelled(Id::Invite) << " [" << Spelled(Id::Scale)
          << "] [" << Spelled(Id::FullScreen) << "] [" << Spelled(Id::Side) << "]\n"
          << "       " << Command << " " << Spelled(Id::Pair) << " [" << Spelled(Id::Scale) << "]\n"
          << "       " << Command << " " << Spelled(Id::Help) << " | " << Spelled(Id::Version)
          << "\n"
          << "\n"
          << BuildSettings::Description << ".\n"
          << "\n"
          << "Options:\n";
    for (const OptionTable::Option& option : OptionTable::All()) {
        // The name in a column of its own, the lines of what it does beside it.
        const std::string shortName = *option.shortName ? option.shortName + std::string(", ") : "";
        usage << "  " << std::left << std::setw(16) << shortName + Spelled(option.id);
        std::istringstream help(option.help());
        std::string line;
        for (bool first = true; std::getline(help, line); first = false)
            usage << (first ? "" : "                  ") << line << "\n";
    }
    usage << KeysAndExamples();
    return usage.str();
}

std::string Options::VersionLine() {
    return std::string(BuildSettings::ProgramName) + " " + ProgramVersion;
}

}  // namespace ostrelvale
