#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/Phrasebook.h"
#include "net/NetStatus.h"
#include "resources/ResourceStore.h"

namespace ostrelvale {

// The window's own line about the connection and about what went wrong at start-up: a line
// of text on a dark see-through band along the bottom of the picture, drawn over everything,
// and nothing when there is nothing to say; a host's wait for internet play has a second line
// for its invite. A wait of the network is said while it lasts,
// with its seconds; news (connected, the partner left, a port that is busy, a start-up
// problem) for NoteTime once it shows, one after the other, after any wait. A wait or news of
// the network ends any news of its own not yet over. The line keeps its size and place in the
// picture however the window shows the view.
class StatusLine {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds NoteTime{4};
    static constexpr float BandHeight = 24.f;
    static constexpr unsigned CharacterSize = 15;

    StatusLine();
    StatusLine(const StatusLine&) = delete;  // the text points into the font
    StatusLine& operator=(const StatusLine&) = delete;

    // The game's font (ImageSet), which must outlive the line; one that could not be loaded
    // leaves the line no text to show.
    void UseFont(const sf::Font& font);

    // A problem to say for NoteTime, in the phrasebook's words.
    void Say(Notice notice, const Facts& facts = {});
    // What the network is doing now: once a frame, and while it waits.
    void Follow(const NetStatus& status, Clock::time_point now);
    // The field that asks for an address, while it asks (AddressPrompt): said before anything
    // else. None once it no longer asks.
    void Ask(std::optional<std::pair<Notice, Facts>> prompt) { prompt_ = std::move(prompt); }
    // The invite was copied: the waiting line says so for NoteTime, where it names the key.
    void Copied(Clock::time_point now) { copiedUntil_ = now + NoteTime; }
    // Chooses the line for the moment: the wait with its seconds, else the news that is due.
    void Update(Clock::time_point now);
    // Through a view of its own, into the viewport where the game's view lands; the target's
    // view is left as it was.
    void Draw(sf::RenderTarget& target, const sf::FloatRect& viewport) const;

    // The line shown since the last Update; empty when none.
    const std::string& Line() const { return line_; }
    const sf::Text& Text() const { return text_; }

    // Where another computer finds this one: its addresses, or "this computer only".
    static std::string WhereToConnect(const std::vector<sf::IpAddress>& addresses);

private:
    struct Said {
        std::string line;
        bool fromNetwork;
        std::optional<Clock::time_point> until;  // once it shows
    };
    struct Wait {
        NetStatus::What what;
        Facts facts;  // but its seconds
        Clock::time_point since;
    };

    // The facts of the status's words, but a wait's seconds.
    static Facts FactsOf(const NetStatus& status, Clock::time_point now);
    void Show(const std::string& line);

    // The second line of a wait for internet play: the invite's key, that it was copied, or
    // that there is none; empty for every other wait.
    std::string InviteLine(const Facts& facts, Clock::time_point now) const;

    NetStatus followed_;
    NetStatus said_;  // the network's latest news
    std::optional<std::pair<Notice, Facts>> prompt_;
    Clock::time_point copiedUntil_{};
    std::optional<Wait> wait_;
    std::deque<Said> news_;
    std::string line_;
    sf::RectangleShape band_;
    const sf::Font* font_;
    sf::Text text_;
};

}  // namespace ostrelvale
