#include "scene/StatusLine.h"

#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/GameKeys.h"
#include "common/ViewSize.h"

namespace ostrelvale {

namespace {

using What = NetStatus::What;

// What the line says of what the connection does, in the order of NetStatus::What; {N} is the
// Nth argument. A wait's seconds and the key that gives it up follow its own arguments. A port
// that cannot be listened on, and what the router did with the port, are said in the
// phrasebook's words, as on standard error.
constexpr std::array<std::string_view, 17> NetworkTexts = {
    "",
    "Waiting for the other player on port {0} ({1}) - {2} s - {3} gives up",
    "Connecting to {0} port {1} - {2} s - {3} gives up",
    "Joining the game at {0} port {1} - {2} s - {3} gives up",
    "No server at {0} port {1} yet, trying again - {2} s - {3} gives up",
    "No server at {0} port {1} yet, looking on the local network - {2} s - {3} gives up",
    "Connected to {0}",
    "Found a game at {0}",
    "Waiting for the other player's move - {0} s - {1} gives up",
    "The other player left",
    "The other player sent nothing for {0} s; the connection is closed",
    "Playing at full pace with {0}",
    "",
    "",
    "",
    "",
    "",
};
static_assert(NetworkTexts.size() == static_cast<std::size_t>(What::PrivateRouter) + 1,
              "a text for everything the connection does");

constexpr float Margin = 8.f;
const sf::Color BandColour(0, 0, 0, 170);

std::string Seconds(StatusLine::Clock::duration elapsed) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

// The font of a line that has none yet: it draws nothing.
const sf::Font& NoFont() {
    static const sf::Font none;
    return none;
}

}  // namespace

StatusLine::StatusLine() : font_(&NoFont()) {
    band_.setSize({static_cast<float>(ViewWidth), BandHeight});
    band_.setPosition(0.f, static_cast<float>(ViewHeight) - BandHeight);
    band_.setFillColor(BandColour);
}

void StatusLine::UseFont(const sf::Font& font) {
    font_ = &font;
    // The line as it stood is laid out anew in the font.
    const std::string line = std::move(line_);
    line_.clear();
    text_ = sf::Text();
    Show(line);
}

std::string StatusLine::Words(What what, const std::vector<std::string>& arguments) {
    switch (what) {
        case What::CannotListen:
            return Phrasebook::StatusText(Problem::CannotListen, arguments);
        case What::OpenOutside:
            return Phrasebook::StatusText(Problem::OpenOutside, arguments);
        case What::NoRouter:
            return Phrasebook::StatusText(Problem::NoRouter, arguments);
        case What::RouterRefused:
            return Phrasebook::StatusText(Problem::RouterRefused, arguments);
        case What::PrivateRouter:
            return Phrasebook::StatusText(Problem::PrivateRouter, arguments);
        default:
            break;
    }
    return Phrasebook::Fill(NetworkTexts[static_cast<std::size_t>(what)], arguments);
}

std::string StatusLine::WhereToConnect(const std::vector<sf::IpAddress>& addresses) {
    if (addresses.empty()) return "this computer only";
    // A few fit the line; the rest are counted, so that the line stays readable.
    constexpr std::size_t Shown = 2;
    std::string where;
    for (std::size_t i = 0; i < std::min(Shown, addresses.size()); ++i)
        where += (where.empty() ? "" : ", ") + addresses[i].toString();
    if (addresses.size() > Shown)
        where += " and " + std::to_string(addresses.size() - Shown) + " more";
    return where;
}

void StatusLine::Say(Problem problem, const std::vector<std::string>& arguments) {
    news_.push_back({Phrasebook::StatusText(problem, arguments), false, std::nullopt});
}

std::vector<std::string> StatusLine::ArgumentsOf(const NetStatus& status, Clock::time_point now) {
    const std::string port = std::to_string(status.port);
    const std::string address = status.address.toString();
    switch (status.what) {
        case What::Serving:
            return {port, WhereToConnect(status.addresses)};
        case What::OpenOutside:
        case What::Connecting:
        case What::Joining:
        case What::NoServerYet:
        case What::Searching:
            return {address, port};
        case What::Connected:
        case What::FoundGame:
        case What::FullPace:
            return {address};
        case What::PeerSilent:
            return {Seconds(now - status.since)};
        case What::CannotListen:
            return {port, std::strerror(status.error)};
        case What::NoRouter:
        case What::RouterRefused:
        case What::PrivateRouter:
            return {port, address, ""};  // the detail is standard error's
        case What::Stopped:
        case What::AwaitingPeer:
        case What::PeerLeft:
            break;
    }
    return {};
}

void StatusLine::Follow(const NetStatus& status, Clock::time_point now) {
    if (status.SaysTheSameAs(followed_)) {
        // The same wait again (the next record, the next try): its seconds count anew only
        // where the network began it anew.
        if (wait_) wait_->since = status.since;
        return;
    }
    followed_ = status;
    wait_.reset();
    // A stop has nothing to say, and leaves what the network said before to finish.
    if (status.what == What::Stopped) return;
    // A new wait or newer news: what the network said before and has not finished saying is
    // over.
    for (auto said = news_.begin(); said != news_.end();)
        said = said->fromNetwork ? news_.erase(said) : std::next(said);
    std::vector<std::string> arguments = ArgumentsOf(status, now);
    if (status.IsWait())
        wait_ = Wait{status.what, std::move(arguments), status.since};
    else
        news_.push_back({Words(status.what, arguments), true, std::nullopt});
}

void StatusLine::Update(Clock::time_point now) {
    if (wait_) {
        std::vector<std::string> arguments = wait_->arguments;
        arguments.push_back(Seconds(now - std::min(now, wait_->since)));
        arguments.emplace_back(GameKeys::Stop.name);
        return Show(Words(wait_->what, arguments));
    }
    while (!news_.empty() && news_.front().until && *news_.front().until <= now) news_.pop_front();
    if (news_.empty()) return Show({});
    Said& due = news_.front();
    if (!due.until) due.until = now + NoteTime;
    Show(due.line);
}

void StatusLine::Show(const std::string& line) {
    // The same line is not laid out anew: most frames show the line of the frame before.
    if (line == line_ && text_.getFont()) return;
    line_ = line;
    text_ = sf::Text(sf::String::fromUtf8(line.begin(), line.end()), *font_, CharacterSize);
    // A line too long for the band is narrowed to fit rather than cut.
    const float room = static_cast<float>(ViewWidth) - 2 * Margin;
    const float width = text_.getLocalBounds().width;
    if (width > room) text_.setScale(room / width, 1.f);
    // Whole pixels keep the glyphs sharp.
    const float top = static_cast<float>(ViewHeight) - BandHeight +
                      (BandHeight - static_cast<float>(CharacterSize)) / 2.f - 3.f;
    text_.setPosition(Margin, static_cast<float>(static_cast<int>(top)));
}

void StatusLine::Draw(sf::RenderTarget& target, const sf::FloatRect& viewport) const {
    // Without a font a band would only hide the picture's bottom: standard error said why.
    if (line_.empty() || font_->getInfo().family.empty()) return;
    const sf::View camera = target.getView();
    sf::View picture(
        sf::FloatRect(0.f, 0.f, static_cast<float>(ViewWidth), static_cast<float>(ViewHeight)));
    picture.setViewport(viewport);
    target.setView(picture);
    target.draw(band_);
    target.draw(text_);
    target.setView(camera);
}

}  // namespace ostrelvale
