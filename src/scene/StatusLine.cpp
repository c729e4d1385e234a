#include "scene/StatusLine.h"

#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "common/ViewSize.h"
#include "net/Sockets.h"

namespace ostrelvale {

namespace {

using What = NetStatus::What;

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

// The band's size and place follow the line's count of lines (Show).
StatusLine::StatusLine() : font_(&NoFont()) {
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

void StatusLine::Say(Notice notice, const Facts& facts) {
    news_.push_back({Phrasebook::StatusText(notice, facts), false, std::nullopt});
}

Facts StatusLine::FactsOf(const NetStatus& status, Clock::time_point now) {
    Facts facts;
    facts.port = std::to_string(status.port);
    facts.address = status.host.empty() ? status.address.toString() : status.host;
    if (status.what == What::Serving) facts.where = WhereToConnect(status.addresses);
    if (status.what == What::PeerSilent) facts.silence = Seconds(now - status.since);
    if (status.error != 0) facts.reason = Sockets::ErrorText(status.error);
    facts.link = status.Invite().value_or("");
    return facts;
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
    // A stop has nothing to say, and leaves what the network said before to finish; news that
    // stands again once a wait is over (connected, after the partner's move came) was said.
    if (status.what == What::Stopped) return;
    if (!status.IsWait() && status.SaysTheSameAs(said_) && status.since == said_.since) return;
    // A new wait or newer news: what the network said before and has not finished saying is
    // over.
    for (auto said = news_.begin(); said != news_.end();)
        said = said->fromNetwork ? news_.erase(said) : std::next(said);
    Facts facts = FactsOf(status, now);
    if (status.IsWait()) {
        wait_ = Wait{status.what, std::move(facts), status.since};
    } else {
        news_.push_back({Phrasebook::StatusText(status.what, facts), true, std::nullopt});
        said_ = status;
    }
}

std::string StatusLine::InviteLine(const Facts& facts, Clock::time_point now) const {
    switch (wait_->what) {
        case What::OpenOutside:
            return "\n" + Phrasebook::StatusText(
                              now < copiedUntil_ ? Notice::InviteCopied : Notice::InviteKey, facts);
        case What::NoRouter:
        case What::RouterRefused:
        case What::PrivateRouter:
            return "\n" + Phrasebook::StatusText(Notice::NoInvite, facts);
        default:
            return {};
    }
}

void StatusLine::Update(Clock::time_point now) {
    if (prompt_) return Show(Phrasebook::StatusText(prompt_->first, prompt_->second));
    if (wait_) {
        Facts facts = wait_->facts;
        facts.seconds = Seconds(now - std::min(now, wait_->since));
        return Show(Phrasebook::StatusText(wait_->what, facts) + InviteLine(facts, now));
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
    // The band holds every line, a band's height each.
    const auto lines = static_cast<float>(std::count(line.begin(), line.end(), '\n') + 1);
    const float height = BandHeight * lines;
    band_.setSize({static_cast<float>(ViewWidth), height});
    band_.setPosition(0.f, static_cast<float>(ViewHeight) - height);
    if (const float spacing = font_->getLineSpacing(CharacterSize); spacing > 0)
        text_.setLineSpacing(BandHeight / spacing);
    // Whole pixels keep the glyphs sharp.
    const float top = static_cast<float>(ViewHeight) - height +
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
