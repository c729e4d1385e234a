#include "scene/StatusLine.h"

#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include "common/ViewSize.h"
#include "net/LocalNetworks.h"
#include "resources/ResourceFiles.h"

namespace ostrelvale {

namespace {

// What the line says, by StatusText; {N} is the Nth argument.
constexpr std::array<std::string_view, 12> Texts = {
    "No sound device: the game plays without music",
    "Cannot load {0}: {1}",
    "Waiting for the other player on port {0} ({1}) - {2} s - A gives up",
    "Connecting to {0} port {1} - {2} s - A gives up",
    "No server at {0} port {1} yet, trying again - {2} s - A gives up",
    "Waiting for the other player's move - {0} s - A gives up",
    "Connected to {0}",
    "The other player left",
    "The other player sent nothing for {0} s; the connection is closed",
    "Cannot listen on port {0}: {1}",
    "Found a game at {0}",
    "Full screen is not available on this display",
};
static_assert(Texts.size() == static_cast<std::size_t>(StatusText::NoFullScreen) + 1,
              "one text for every StatusText");

constexpr float Margin = 8.f;
const sf::Color BandColour(0, 0, 0, 170);

std::string Seconds(StatusLine::Clock::duration elapsed) {
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

}  // namespace

StatusLine::StatusLine() {
    band_.setSize({static_cast<float>(ViewWidth), BandHeight});
    band_.setPosition(0.f, static_cast<float>(ViewHeight) - BandHeight);
    band_.setFillColor(BandColour);
}

void StatusLine::LoadFont(ResourceStore& resources) {
    const std::string* file = resources.Quietly(FontFile);
    if (!file) return;
    font_ = sf::Font();  // lets go of any bytes an earlier font was read from
    font_.loadFromMemory(file->data(), file->size());
    // The line as it stood is laid out anew in the font.
    const std::string line = std::move(line_);
    line_.clear();
    text_ = sf::Text();
    Show(line);
}

std::string StatusLine::Words(StatusText text, const std::vector<std::string>& arguments) {
    const std::string_view format = Texts[static_cast<std::size_t>(text)];
    std::string words;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const std::size_t close = format.find('}', i);
        if (format[i] == '{' && close != std::string_view::npos && close == i + 2) {
            const auto index = static_cast<std::size_t>(format[i + 1] - '0');
            if (index < arguments.size()) words += arguments[index];
            i = close;
        } else {
            words += format[i];
        }
    }
    return words;
}

std::string StatusLine::WhereToConnect(const std::vector<sf::IpAddress>& addresses) {
    if (addresses.empty()) return "this computer only";
    std::string where;
    for (const sf::IpAddress& address : addresses)
        where += (where.empty() ? "" : ", ") + address.toString();
    return where;
}

void StatusLine::Say(StatusText text, std::vector<std::string> arguments) {
    news_.push_back({text, std::move(arguments), false, std::nullopt});
}

void StatusLine::SayNetwork(StatusText text, std::vector<std::string> arguments) {
    news_.push_back({text, std::move(arguments), true, std::nullopt});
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
    // A new wait or newer news: what the network said before and has not finished saying is
    // over. A stop leaves it to finish.
    if (status.what != NetStatus::What::Stopped)
        for (auto said = news_.begin(); said != news_.end();)
            said = said->fromNetwork ? news_.erase(said) : std::next(said);
    const std::string port = std::to_string(status.port);
    const std::string address = status.address.toString();
    using What = NetStatus::What;
    switch (status.what) {
        case What::Stopped:
            break;
        case What::Serving:
            wait_ =
                Wait{StatusText::Serving, {port, WhereToConnect(LocalAddresses())}, status.since};
            break;
        case What::Connecting:
            wait_ = Wait{StatusText::Connecting, {address, port}, status.since};
            break;
        case What::NoServerYet:
            wait_ = Wait{StatusText::NoServerYet, {address, port}, status.since};
            break;
        case What::AwaitingPeer:
            wait_ = Wait{StatusText::AwaitingPeer, {}, status.since};
            break;
        case What::Connected:
            SayNetwork(StatusText::Connected, {address});
            break;
        case What::FoundGame:
            SayNetwork(StatusText::FoundGame, {address});
            break;
        case What::PeerLeft:
            SayNetwork(StatusText::PeerLeft);
            break;
        case What::PeerSilent:
            SayNetwork(StatusText::PeerSilent, {Seconds(now - status.since)});
            break;
        case What::CannotListen:
            SayNetwork(StatusText::CannotListen, {port, std::strerror(status.error)});
            break;
    }
}

void StatusLine::Update(Clock::time_point now) {
    if (wait_) {
        std::vector<std::string> arguments = wait_->arguments;
        arguments.push_back(Seconds(now - std::min(now, wait_->since)));
        return Show(Words(wait_->text, arguments));
    }
    while (!news_.empty() && news_.front().until && *news_.front().until <= now) news_.pop_front();
    if (news_.empty()) return Show({});
    Said& due = news_.front();
    if (!due.until) due.until = now + NoteTime;
    Show(Words(due.text, due.arguments));
}

void StatusLine::Show(const std::string& line) {
    // The same line is not laid out anew: most frames show the line of the frame before.
    if (line == line_ && text_.getFont()) return;
    line_ = line;
    text_ = sf::Text(sf::String::fromUtf8(line.begin(), line.end()), font_, CharacterSize);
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
    if (line_.empty()) return;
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
