/*
 * Holds the table of command-line options, from which both the lookup by name and the help texts
 * are served. Each row carries a function that builds its help when called, taking key names,
 * limits and defaults from the constants and settings they belong to, so the text follows when
 * those change. Rows stand in the order of their ids, which a compile-time check enforces and the
 * lookup by id relies on.
 */
#include "app/OptionTable.h"

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>

#include "app/ScreenSettings.h"
#include "common/GameKeys.h"
#include "common/InviteLink.h"
#include "common/ViewSize.h"
#include "net/NetBuildSettings.h"
#include "net/NetSettings.h"

namespace ostrelvale {

namespace {

using Id = OptionTable::Id;
using Value = OptionTable::Value;

// A key's name as the help spells it.
std::string Key(const GameKey& key) {
    return std::string(key.name);
}

// A set of letter keys as the help spells it: "I, J, K, L" for up, left, down, right.
std::string Letters(const WalkKeys& keys) {
    // Codes must be those of lower-case letters: the distance from 'a' is carried over to 'A', so
    // 'i' is 8 past 'a' and becomes 'I'.
    std::string letters;
    for (const std::int32_t code : {keys.up, keys.left, keys.down, keys.right}) {
        if (!letters.empty()) letters += ", ";
        letters += static_cast<char>(code - 'a' + 'A');
    }
    return letters;
}

// The table is a compile-time constant, so it holds functions that make the help strings rather
// than the strings themselves. Line breaks are written into the texts by hand, so a longer key
// name or default can lengthen a line.
constexpr std::array<OptionTable::Option, OptionTable::Count> Table = {{
    {Id::Connect, "--connect", "", Value::Word, "HOST",
     [] {
         std::ostringstream help;
         // A default-constructed NetSettings supplies the address, so the help shows the default
         // that such settings really start with.
         help << "the server that " << Key(GameKeys::Join)
              << " connects to: an IPv4 address or a host\n"
              << "name (default " << NetSettings{}.serverAddress << ", this computer)";
         return help.str();
     }},
    {Id::Port, "--port", "", Value::Number, "N",
     [] {
         return "the TCP port that " + Key(GameKeys::Serve) + " listens on and " +
                Key(GameKeys::Join) + " connects to, a whole\nnumber from 1 to 65535 (default " +
                std::to_string(NetSettings{}.port) + ")";
     }},
    {Id::Keys, "--keys", "", Value::Word, "SET",
     [] {
         std::ostringstream help;
         help << "walk with the keys of SET whichever window is in front,\n"
              << "and with no others: for two players at one keyboard";
         // One line for each set, its name padded to 8 columns so the descriptions line up. The
         // width applies to the next item alone and is set again on each turn; a name of 8 letters
         // or more would touch its description.
         for (const WalkKeys& keys : GameKeys::WalkSets)
             help << "\n  " << std::left << std::setw(8) << keys.name << keys.description;
         return help.str();
     }},
    {Id::Scale, "--scale", "", Value::Number, "N",
     [] {
         std::ostringstream help;
         help << "open the window N times the picture's size of " << ViewWidth << " x "
              << ViewHeight << ",\n"
              << "N a whole number from " << ScreenSettings::MinScale << " to "
              << ScreenSettings::MaxScale << " (default " << ScreenSettings{}.scale << ")";
         return help.str();
     }},
    {Id::FullScreen, "--fullscreen", "", Value::None, "",
     [] {
         return "open full screen; " + Key(GameKeys::FullScreen) +
                " switches between window and full\nscreen while playing";
     }},
    {Id::Serve, "--serve", "", Value::None, "",
     [] {
         return "wait for the other copy from the start, as " + Key(GameKeys::Serve) +
                " does, and\nwhenever " + Key(GameKeys::Serve) +
                " waits answer copies looking for a game on the\nlocal network";
     }},
    {Id::Join, "--join", "", Value::None, "",
     [] {
         return "join the other copy from the start, as " + Key(GameKeys::Join) +
                " does: at HOST,\nor else, whenever " + Key(GameKeys::Join) +
                " waits, at a game found waiting on the\nlocal network";
     }},
    {Id::Internet, "--internet", "", Value::None, "",
     [] {
         // A build without NAT-PMP (the Windows one) asks by UPnP alone, and says so.
         return "play over the internet: " + Key(GameKeys::Serve) + " asks the home router" +
                (NetBuildSettings::NatPmp ? " (by UPnP or\nNAT-PMP) to" : " (by UPnP)\nto") +
                " forward the port to this computer while it waits\nand plays, so that a player "
                "elsewhere can join at the\n"
                "address the window shows; and with a partner started so\ntoo, each copy plays "
                "at its own pace, however far apart";
     }},
    {Id::Invite, "--invite", "", Value::Word, "LINK",
     [] {
         // The scheme comes from InviteLink, and HOST[:PORT] follows it directly, so any separator
         // has to be part of the scheme itself.
         return "join the game of an invite, a link\n" + std::string(InviteLink::Scheme) +
                "HOST[:PORT] that the other player copied\nwith Ctrl+C, as --join --internet "
                "--connect HOST --port\nPORT do; the link alone, as a desktop opens it, does\n"
                "the same";
     }},
    {Id::Pair, "--pair", "", Value::None, "",
     [] {
         // Index 1 is the second walking set, so reordering WalkSets changes the letters named
         // here.
         return "two players at this keyboard: opens a second window whose\nhero walks with " +
                Letters(GameKeys::WalkSets[1]) +
                " and joins this one, whose hero\nwalks with the " + Key(GameKeys::Walk);
     }},
    {Id::Side, "--side", "", Value::Word, "SIDE",
     [] {
         return std::string(
             "open the window in the middle of the screen's left or\n"
             "right half when two fit side by side");
     }},
    {Id::Help, "--help", "-h", Value::None, "",
     [] { return std::string("print this help and exit"); }},
    {Id::Version, "--version", "", Value::None, "",
     [] { return std::string("print the name and the version and exit"); }},
}};

// Of() finds an option by its place in the table, and --help names a value exactly when the
// option takes one.
constexpr bool WellFormed() {
    // The id is tested before the value name for a reason: a row missing at the end would be
    // filled with zeros, and its id of 0 fails the test before its null name is read.
    for (std::size_t i = 0; i < Table.size(); ++i) {
        if (static_cast<std::size_t>(Table[i].id) != i) return false;
        // Both sides must agree: an option without a value has an empty value name, and one with a
        // value has a name to show.
        if ((Table[i].value == Value::None) != (Table[i].valueName[0] == '\0')) return false;
    }
    return true;
}
// A row put in the wrong place stops the build here instead of making Of() return another option.
static_assert(WellFormed(), "the options are listed in the order of their ids");

}  // namespace

const std::array<OptionTable::Option, OptionTable::Count>& OptionTable::All() {
    return Table;
}

const OptionTable::Option& OptionTable::Of(Id id) {
    // There is no range check, so the id must be one that has a row.
    return Table[static_cast<std::size_t>(id)];
}

std::string OptionTable::Spelled(Id id) {
    const Option& option = Of(id);
    // Gives the option as the help would show it with its value: "--port N" for Port, but plain
    // "--help" for Help, whose value name is empty.
    return *option.valueName ? std::string(option.name) + " " + option.valueName : option.name;
}

const OptionTable::Option* OptionTable::Named(std::string_view name) {
    // Compares whole names, so "--port=80" finds nothing. Most options have an empty short name,
    // which is skipped; otherwise an empty argument would match the first of them. The pointer
    // returned leads into the table and stays valid for the whole run.
    for (const Option& option : Table)
        if (name == option.name || (*option.shortName && name == option.shortName)) return &option;
    return nullptr;
}

}  // namespace ostrelvale
