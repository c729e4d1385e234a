#include "common/Phrasebook.h"

#include <cstddef>
#include <iterator>
#include <utility>

#include "common/GameKeys.h"
#include "common/PositionMessage.h"

namespace ostrelvale {

namespace {

// How the status line says a notice: as news once it is reported, as the connection's status
// while it follows the connection (a wait for as long as it lasts), or not at all.
enum class Line { News, Status, None };

struct Phrase {
    Notice notice;
    std::string_view errorLine;  // empty: said on the status line alone
    std::string_view statusText;
    Line line = Line::Status;
    bool waits = false;   // the status text ends with WaitsFor
    bool byHand = false;  // the error line ends with ForwardByHand
};

constexpr Line News = Line::News, Status = Line::Status, Unsaid = Line::None;
constexpr bool Waits = true, ByHand = true;

// The end of a wait's status text, and of a line that says the router forwarded nothing.
constexpr std::string_view WaitsFor = " - {seconds} s - {stop} gives up";
constexpr std::string_view ForwardByHand =
    ": to be reached from the internet, forward TCP port {port} to {address} by hand";

// clang-format off
constexpr Phrase Phrases[] = {
    {Notice::Stopped, "", ""},
    {Notice::NoSound, "{reason}; {music}", "No sound device: {music}", News},
    {Notice::CannotLoad, "cannot load {path}: {reason}", "Cannot load {file}: {reason}", News},
    {Notice::CannotLoadSong, "cannot load {path}: {reason}; {music}",
     "Cannot load {file}: {reason}", News},
    {Notice::NoFullScreen,
     "full screen is not available on this display; the game stays in its window",
     "Full screen is not available on this display", News},
    {Notice::CannotListen, "cannot listen on port {port}: {reason}",
     "Cannot listen on port {port}: {reason}"},
    {Notice::CannotAnswer, "cannot answer copies looking for a game on UDP port {port}: {reason}",
     "Cannot answer on UDP port {port}: {reason}", Unsaid},
    {Notice::Serving, "", "Waiting for the other player on port {port} ({where})", Status, Waits},
    {Notice::Connecting, "", "Connecting to {address} port {port}", Status, Waits},
    {Notice::Joining, "", "Joining the game at {address} port {port}", Status, Waits},
    {Notice::NoServerYet, "", "No server at {address} port {port} yet, trying again", Status,
     Waits},
    {Notice::Searching, "",
     "No server at {address} port {port} yet, looking on the local network", Status, Waits},
    {Notice::Connected, "", "Connected to {address}"},
    {Notice::FoundGame, "", "Found a game at {address}"},
    {Notice::AwaitingPeer, "", "Waiting for the other player's move", Status, Waits},
    {Notice::PeerLeft, "", "The other player left"},
    {Notice::PeerSilent, "",
     "The other player sent nothing for {silence} s; the connection is closed"},
    {Notice::NotOurGame, "the other side does not speak this game; the connection is closed",
     "The other side does not speak this game; the connection is closed"},
    {Notice::FullPace, "", "Playing at full pace with {address}"},
    {Notice::OpenOutside,
     "waiting for the other player at {address} port {port} (opened on your router)",
     "Waiting at {address} port {port} (opened on your router)", Status, Waits},
    {Notice::NoRouter, "no router answered",
     "No router answered: forward port {port} to {address} by hand", Status, Waits, ByHand},
    {Notice::RouterRefused, "the router refused to forward the port ({reason})",
     "The router refused: forward port {port} to {address} by hand", Status, Waits, ByHand},
    {Notice::PrivateRouter,
     "the router's outer address {outer} is private, so another router stands between it and "
     "the internet",
     "The router's address is private: forward port {port} to {address} by hand", Status, Waits,
     ByHand},
    {Notice::InviteKey, "", "{copy} copies the invite {link} for the other player"},
    {Notice::InviteCopied, "", "Copied the invite {link}: send it to the other player"},
    {Notice::NoInvite, "", "No invite to copy: the router opened no port"},
    {Notice::AskAddress, "",
     "The other player's address: {address}_ - {enter} joins, {paste} pastes an invite"},
    {Notice::WrongAddress, "", "'{address}' is no address: mend it, then {enter}"},
    {Notice::LookingUp, "", "Looking up {address}..."},
    {Notice::NoSuchHost, "", "Cannot find {address}: mend it, then {enter}"},
};
// clang-format on

// Every notice has its phrase, found at its own place.
constexpr bool Keyed() {
    for (std::size_t i = 0; i < std::size(Phrases); ++i)
        if (static_cast<std::size_t>(Phrases[i].notice) != i) return false;
    return std::size(Phrases) == static_cast<std::size_t>(Notice::NoSuchHost) + 1;
}
static_assert(Keyed(), "one phrase for every notice, in the order of Notice");

const Phrase& PhraseOf(Notice notice) {
    return Phrases[static_cast<std::size_t>(notice)];
}

// The fact a place names, or the game's own words for it; null for a name that is none.
const std::string* FactNamed(std::string_view name, const Facts& facts) {
    static const std::string stop(GameKeys::Stop.name), music("the game plays without music"),
        copy(GameKeys::CopyInvite.name), paste(GameKeys::Paste.name), enter(GameKeys::Enter.name);
    const std::pair<std::string_view, const std::string*> named[] = {
        {"stop", &stop},         {"music", &music},           {"copy", &copy},
        {"paste", &paste},       {"enter", &enter},           {"link", &facts.link},
        {"port", &facts.port},   {"address", &facts.address}, {"file", &facts.file},
        {"path", &facts.path},   {"reason", &facts.reason},   {"where", &facts.where},
        {"outer", &facts.outer}, {"silence", &facts.silence}, {"seconds", &facts.seconds},
    };
    for (const auto& [fact, value] : named)
        if (name == fact) return value;
    return nullptr;
}

// The words with their places filled, each fact escaped first when asked.
std::string Filled(std::string_view words, const Facts& facts, bool escaped) {
    std::string filled;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t end = words[i] == '{' ? words.find('}', i) : std::string_view::npos;
        const std::string* fact = end == std::string_view::npos
                                      ? nullptr
                                      : FactNamed(words.substr(i + 1, end - i - 1), facts);
        if (!fact) {
            filled += words[i];
            continue;
        }
        filled += escaped ? EscapeUnprintable(*fact) : *fact;
        i = end;
    }
    return filled;
}

}  // namespace

std::string Phrasebook::ErrorLine(Notice notice, const Facts& facts) {
    const Phrase& phrase = PhraseOf(notice);
    if (phrase.errorLine.empty()) return {};
    // The facts come from outside (a path, a device's words): escaped as a peer's bytes are,
    // they can neither forge a line nor send the terminal a control sequence.
    return Filled(std::string(phrase.errorLine) + std::string(phrase.byHand ? ForwardByHand : ""),
                  facts, true);
}

std::string Phrasebook::StatusText(Notice notice, const Facts& facts) {
    const Phrase& phrase = PhraseOf(notice);
    return Fill(std::string(phrase.statusText) + std::string(phrase.waits ? WaitsFor : ""), facts);
}

bool Phrasebook::Waits(Notice notice) {
    return PhraseOf(notice).waits;
}

std::string Phrasebook::RefusalWords(RouterRefusal refusal, const std::string& words) {
    switch (refusal) {
        case RouterRefusal::InItsWords:
            break;
        case RouterRefusal::ErrorNumber:
            return "error " + words;
        case RouterRefusal::NotAuthorised:
            return "not authorised";
        case RouterRefusal::NoOuterNetwork:
            return "it has no outer network";
        case RouterRefusal::NoRoom:
            return "it has no room for more";
        case RouterRefusal::NoOuterAddress:
            return "it has no outer address";
        case RouterRefusal::NotConnected:
            return "it says it is not connected";
    }
    return words;
}

bool Phrasebook::SaidAsNews(Notice notice) {
    return PhraseOf(notice).line == Line::News;
}

std::string Phrasebook::Fill(std::string_view words, const Facts& facts) {
    return Filled(words, facts, false);
}

}  // namespace ostrelvale
