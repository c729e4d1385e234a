/*
 * Checks the words StatusLine chooses and how it draws them. The wording cases hand it network
 * statuses, notices, copies and questions, then pass a time to Update and compare Line; times are
 * counted from Start, so no case sleeps or reads the real clock. The drawing tests call TestWindow
 * first, put a line in place with Follow or Say and then Update, and judge either the pixels read
 * back from a render texture or the bounds of the text. Expected words about local addresses and a
 * busy port are fetched at run time, since they differ between machines.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/LocalNetworks.h"
#include "scene/StatusLine.h"
#include "support/BusyPort.h"
#include "support/GameImages.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;
using std::chrono::milliseconds;
using What = NetStatus::What;

// The line shows the system's own words for a socket's error, never the C library's words
// for its number, which on Windows are "Unknown error". (Wine's message table has none for
// Winsock's errors: there they are said by their number.)
TEST(StatusLine, ABusyPortIsSaidInTheSystemsWords) {
    // Asserted, not expected: with no error number to put into words, the checks below would mean
    // nothing.
    ASSERT_GT(BusyPortError(), 0);
    // The busy port case in the table builds its expected line from these same words, so a bad
    // wording would match itself there; here they are judged on their own.
    const std::string words = BusyPortWords();
    EXPECT_FALSE(words.empty());
    EXPECT_EQ(words.find("Unknown"), std::string::npos) << words;
}

// The clock's epoch. Steps and statuses are offsets from it in milliseconds, and an offset may be
// negative: a wait begun at -2500 has already lasted 2 s when the case starts.
const StatusLine::Clock::time_point Start{};  // the case's time zero

// A server's status names this computer's addresses, as the network's does.
NetStatus Status(What what, int sinceMs = 0, int error = 0) {
    // Filled by position, so the order must follow the members of NetStatus. The host is not given
    // here and keeps its default; a case that needs one sets it afterwards. Only a Serving status
    // gets the address list.
    return {what,
            4567,
            sf::IpAddress(10, 0, 0, 7),
            error,
            Start + milliseconds(sinceMs),
            what == What::Serving ? LocalAddresses() : std::vector<sf::IpAddress>{}};
}

// One step of a case: at `atMs`, the network's status is followed (a Follow step), news is
// said (a Say step), the invite is copied (Copied), the address field asks with the text in
// `line` (Ask), or the line is looked at (a Check step).
struct Step {
    // The kind decides which of the other fields the loop reads; the rest keep their defaults and
    // mean nothing for that step.
    enum Kind { Follow, Say, Check, Copied, Ask } kind;
    int atMs;
    NetStatus status = {};
    // Read by Say and Ask steps. In an Ask step, Notice::Stopped stands for "no question".
    Notice problem = Notice::NoSound;
    // Has two uses: the expected line in a Check step, the typed text in an Ask step.
    std::string line = {};
};
Step FollowAt(int atMs, const NetStatus& status) {
    return {Step::Follow, atMs, status};
}
// Say takes no time, so atMs only shows the reader where the step stands in the case; the news
// starts its seconds when an Update first shows it.
Step SayAt(int atMs, Notice problem) {
    return {Step::Say, atMs, {}, problem};
}
Step LineAt(int atMs, const std::string& line) {
    return {Step::Check, atMs, {}, Notice::NoSound, line};
}
Step CopiedAt(int atMs) {
    return {Step::Copied, atMs};
}
// The address field asks as it says, with the text typed; with no notice it asks no more.
Step AskAt(int atMs, std::optional<Notice> says = std::nullopt, const std::string& typed = {}) {
    // A missing notice is stored as Notice::Stopped, which the loop turns back into nullopt. A
    // case therefore cannot ask with Notice::Stopped itself.
    return {Step::Ask, atMs, {}, says.value_or(Notice::Stopped), typed};
}

// Waits show whole seconds counted from the status's own start, not from the Follow call: a wait
// begun at 5000 reads "1 s" at 6100, and one begun at 0 and followed again at 1000 reads "3 s" at
// 3200. News lasts about four seconds from the Update that first shows it: "Connected", followed
// at 9000 but first looked at at 10000, is still there at 13900 and gone at 14100.
TEST(StatusLine, SaysWaitsWhileTheyLastWithTheirSecondsAndNewsForAFewSeconds) {
    // The seconds are cut, not rounded: 2500 ms reads "2 s". The start-up news case uses the same
    // text at time 0, with a wait begun at -2500.
    const std::string serving = "Waiting for the other player on port 4567 (" +
                                StatusLine::WhereToConnect(LocalAddresses()) +
                                ") - 2 s - A gives up";
    const std::string noSound = "No sound device: the game plays without music";
    struct Case {
        const char* name;
        // Played in the order listed, with times that never go back within a case.
        std::vector<Step> steps;
    };
    // Several cases tell repeated news from new. The busy port is followed again at 3000 with a
    // later start, yet the line is empty at 4100, so the repeat did not renew its seconds. A wait
    // also ends network news early: "The other player left" from time 0 would last to about 4000,
    // but after a Serving status at 2000 it is gone at 2100. Start-up news is kept instead: held
    // back by a wait until 1000, it still shows at 4900 and ends by 5100.
    const Case cases[] = {
        {"nothing to say", {FollowAt(0, Status(What::Stopped)), LineAt(100, "")}},
        {"serving", {FollowAt(0, Status(What::Serving)), LineAt(2500, serving)}},
        {"connecting",
         {FollowAt(0, Status(What::Connecting)),
          LineAt(300, "Connecting to 10.0.0.7 port 4567 - 0 s - A gives up")}},
        {"a host named by the player, as named",
         {FollowAt(0,
                   [] {
                       NetStatus named = Status(What::Connecting);
                       named.host = "game.example.org";
                       return named;
                   }()),
          LineAt(300, "Connecting to game.example.org port 4567 - 0 s - A gives up")}},
        {"tries again, counting from the first",
         {FollowAt(0, Status(What::NoServerYet)), FollowAt(1000, Status(What::NoServerYet)),
          LineAt(3200, "No server at 10.0.0.7 port 4567 yet, trying again - 3 s - A gives up")}},
        {"a new record's wait counts anew",
         {FollowAt(0, Status(What::AwaitingPeer)), FollowAt(5000, Status(What::AwaitingPeer, 5000)),
          LineAt(6100, "Waiting for the other player's move - 1 s - A gives up")}},
        {"connected, for a few seconds once shown",
         {FollowAt(0, Status(What::Serving)), FollowAt(9000, Status(What::Connected)),
          LineAt(10000, "Connected to 10.0.0.7"), LineAt(13900, "Connected to 10.0.0.7"),
          LineAt(14100, "")}},
        {"the router opened the port, counting from S",
         {FollowAt(0, Status(What::Serving)), FollowAt(1500, Status(What::OpenOutside)),
          LineAt(2100,
                 "Waiting at 10.0.0.7 port 4567 (opened on your "
                 "router) - 2 s - A gives up\nCtrl+C copies the invite ostrelvale://10.0.0.7:4567 "
                 "for the other player")}},
        {"the invite copied, said where the key was",
         {FollowAt(0, Status(What::OpenOutside)), CopiedAt(1000),
          LineAt(1100,
                 "Waiting at 10.0.0.7 port 4567 (opened on your "
                 "router) - 1 s - A gives up\nCopied the invite ostrelvale://10.0.0.7:4567: send "
                 "it to the other player"),
          LineAt(5100,
                 "Waiting at 10.0.0.7 port 4567 (opened on your "
                 "router) - 5 s - A gives up\nCtrl+C copies the invite ostrelvale://10.0.0.7:4567 "
                 "for the other player")}},
        {"no router: forward the port by hand",
         {FollowAt(0, Status(What::Serving)), FollowAt(3000, Status(What::NoRouter)),
          LineAt(4100,
                 "No router answered: forward port 4567 to 10.0.0.7 by hand - 4 s - A "
                 "gives up\nNo invite to copy: the router opened no port")}},
        {"the field that asks for an address, before any news",
         {SayAt(0, Notice::NoSound), AskAt(0, Notice::AskAddress, "11.45.67"),
          LineAt(100,
                 "The other player's address: 11.45.67_ - Enter joins, Ctrl+V pastes an invite"),
          AskAt(200, Notice::WrongAddress, "11.45.67"),
          LineAt(200, "'11.45.67' is no address: mend it, then Enter"), AskAt(300),
          LineAt(300, noSound)}},
        {"connected, said once however long the partner's moves keep it waiting",
         {FollowAt(0, Status(What::Connected)), FollowAt(5000, Status(What::AwaitingPeer, 5000)),
          FollowAt(8000, Status(What::Connected)), LineAt(8000, ""),
          FollowAt(8500, Status(What::Serving, 8500)),
          FollowAt(9000, Status(What::Connected, 9000)), LineAt(9000, "Connected to 10.0.0.7")}},
        {"two copies of ours at their own pace",
         {FollowAt(0, Status(What::Connected)), FollowAt(300, Status(What::FullPace)),
          LineAt(300, "Playing at full pace with 10.0.0.7"), LineAt(4400, "")}},
        {"a game found on the local network",
         {FollowAt(0, Status(What::NoServerYet)), FollowAt(1500, Status(What::FoundGame)),
          LineAt(1500, "Found a game at 10.0.0.7"), LineAt(5600, "")}},
        {"the partner left",
         {FollowAt(0, Status(What::PeerLeft)), LineAt(0, "The other player left"),
          LineAt(4100, "")}},
        {"the partner went silent",
         {FollowAt(10000, Status(What::PeerSilent)),
          LineAt(10000, "The other player sent nothing for 10 s; the connection is closed")}},
        {"a busy port, said once while it stays busy, in the system's words",
         {FollowAt(0, Status(What::CannotListen, 0, BusyPortError())),
          LineAt(0, "Cannot listen on port 4567: " + BusyPortWords()),
          FollowAt(3000, Status(What::CannotListen, 3000, BusyPortError())), LineAt(4100, "")}},
        {"newer news of the network replaces older",
         {FollowAt(0, Status(What::Connected)), LineAt(0, "Connected to 10.0.0.7"),
          FollowAt(1000, Status(What::PeerLeft)), LineAt(1000, "The other player left")}},
        {"a wait cuts news of the network short",
         {FollowAt(0, Status(What::PeerLeft)), LineAt(0, "The other player left"),
          FollowAt(1000, Status(What::Stopped)), FollowAt(2000, Status(What::Serving, 1500)),
          FollowAt(2100, Status(What::Stopped)), LineAt(2100, "")}},
        {"start-up news waits for the wait, then shows its few seconds",
         {SayAt(0, Notice::NoSound), FollowAt(0, Status(What::Serving, -2500)), LineAt(0, serving),
          FollowAt(1000, Status(What::Stopped)), LineAt(1000, noSound), LineAt(4900, noSound),
          LineAt(5100, "")}},
        {"start-up news one after the other",
         {SayAt(0, Notice::NoSound), SayAt(0, Notice::NoFullScreen), LineAt(0, noSound),
          LineAt(4100, "Full screen is not available on this display"), LineAt(8200, "")}},
        {"no full screen on this display",
         {SayAt(0, Notice::NoFullScreen), LineAt(0, "Full screen is not available on this display"),
          LineAt(4100, "")}},
    };
    for (const Case& c : cases) {
        // A fresh line for each case, as news still waiting or already said would change what the
        // next case sees.
        StatusLine status;
        for (const Step& step : c.steps) {
            const auto at = Start + milliseconds(step.atMs);
            switch (step.kind) {
                case Step::Follow:
                    status.Follow(step.status, at);
                    break;
                case Step::Say:
                    status.Say(step.problem);
                    break;
                case Step::Copied:
                    status.Copied(at);
                    break;
                case Step::Ask: {
                    // The typed text travels as the address, and the notice picks the sentence
                    // around it.
                    Facts facts;
                    facts.address = step.line;
                    if (step.problem == Notice::Stopped)
                        status.Ask(std::nullopt);
                    else
                        status.Ask(std::pair{step.problem, facts});
                    break;
                }
                case Step::Check:
                    // Update comes before the look because it brings the time: the same news can
                    // be shown at one Check and gone at the next with nothing followed between
                    // them.
                    status.Update(at);
                    // Expected, not asserted, so the later steps and cases still run; the name and
                    // time tell which look failed.
                    EXPECT_EQ(status.Line(), step.line) << c.name << ", at " << step.atMs << " ms";
                    break;
            }
        }
    }
}

// StatusText is called directly here, with a Notice and with a network status, to check that the
// facts land in their places without any timing.
TEST(StatusLine, WordsFillTheirPlacesAndNameWhereToConnect) {
    Facts load;
    load.file = "home.png";
    load.reason = "no such file";
    EXPECT_EQ(Phrasebook::StatusText(Notice::CannotLoad, load),
              "Cannot load home.png: no such file");
    Facts partner;
    partner.address = "192.168.1.20";
    EXPECT_EQ(Phrasebook::StatusText(What::Connected, partner), "Connected to 192.168.1.20");
    EXPECT_EQ(StatusLine::WhereToConnect({}), "this computer only");
    EXPECT_EQ(
        StatusLine::WhereToConnect({sf::IpAddress(10, 213, 5, 1), sf::IpAddress(192, 168, 1, 20)}),
        "10.213.5.1, 192.168.1.20");
    // Beyond two, the rest are counted: 242 addresses still give a line that fits.
    std::vector<sf::IpAddress> many;
    // 242 addresses, two of them named, leave 240 to count. The 8-bit counter can hold 243, so the
    // loop ends.
    for (std::uint8_t host = 1; host <= 242; ++host) many.emplace_back(10, 0, 0, host);
    EXPECT_EQ(StatusLine::WhereToConnect(many), "10.0.0.1, 10.0.0.2 and 240 more");
    // Three is the smallest list that is shortened: two are named and 1 is counted.
    many.resize(3);
    EXPECT_EQ(StatusLine::WhereToConnect(many), "10.0.0.1, 10.0.0.2 and 1 more");
    // Passes without a check on a computer that has no network address.
    for (const sf::IpAddress& address : LocalAddresses())
        EXPECT_NE(address, sf::IpAddress::LocalHost) << "loopback is for this computer only";
}

// The line drawn into targets of several sizes, the game's view landing in the viewport as the
// window's letterbox places it: the band covers the bottom of that picture, its text is
// drawn, and nothing else changes, the target's view included.
TEST(StatusLine, DrawsItsBandAtTheBottomOfThePictureWhereverThePictureLands) {
    struct Case {
        const char* name;
        sf::Vector2u target;
        sf::IntRect picture;  // where the 640 x 480 view lands, in target pixels
    };
    const Case cases[] = {
        {"scale 1", {640, 480}, {0, 0, 640, 480}},
        {"scale 2", {1280, 960}, {0, 0, 1280, 960}},
        {"letterboxed in 1000 x 700", {1000, 700}, {180, 110, 640, 480}},
        {"full screen 2560 x 1600 at scale 3", {2560, 1600}, {320, 80, 1920, 1440}},
    };
    // No channel is above 200, so bare ground can never count as bright text below.
    const sf::Color ground(120, 140, 160);
    TestWindow();  // the graphics context
    StatusLine status;
    status.UseFont(GameImages().Font());
    status.Follow(Status(What::PeerLeft), Start);
    status.Update(Start);
    // Makes sure there is a line to draw before the pixels are judged.
    ASSERT_EQ(status.Line(), "The other player left");
    for (const Case& c : cases) {
        sf::RenderTexture frame;
        ASSERT_TRUE(frame.create(c.target.x, c.target.y)) << c.name;
        const sf::Vector2f size(c.target);
        // A viewport is given in fractions of the target. For 1000 x 700 the picture at 180, 110
        // gives left 0.18 and width 0.64.
        const sf::FloatRect viewport(static_cast<float>(c.picture.left) / size.x,
                                     static_cast<float>(c.picture.top) / size.y,
                                     static_cast<float>(c.picture.width) / size.x,
                                     static_cast<float>(c.picture.height) / size.y);
        // Centred away from 320, 240, as when the game has scrolled: a band placed by the game's
        // own view would land in the wrong spot.
        sf::View camera({655.f, 418.f}, {640.f, 480.f});
        camera.setViewport(viewport);
        frame.setView(camera);
        // Clearing fills the whole target, not just the viewport, so the letterbox bars start as
        // ground too and a stray pixel there is noticed.
        frame.clear(ground);
        status.Draw(frame, viewport);
        // A render texture must be displayed before its texture is read, or the copy may lack what
        // was drawn.
        frame.display();
        EXPECT_EQ(frame.getView().getCenter(), camera.getCenter()) << c.name;
        EXPECT_EQ(frame.getView().getViewport(), viewport) << c.name;

        const sf::Image shot = frame.getTexture().copyToImage();
        // The pictures are whole multiples of 640 wide, so the division is exact: 1920 gives 3,
        // and the band is then three times BandHeight tall in target pixels.
        const unsigned scale = static_cast<unsigned>(c.picture.width) / 640;
        const unsigned bandTop = static_cast<unsigned>(c.picture.top + c.picture.height) -
                                 static_cast<unsigned>(StatusLine::BandHeight) * scale;
        const unsigned left = static_cast<unsigned>(c.picture.left);
        const unsigned right = left + static_cast<unsigned>(c.picture.width);
        const unsigned bottom = static_cast<unsigned>(c.picture.top + c.picture.height);
        unsigned covered = 0, bright = 0, changedOutside = 0;
        for (unsigned y = 0; y < c.target.y; ++y)
            for (unsigned x = 0; x < c.target.x; ++x) {
                const sf::Color pixel = shot.getPixel(x, y);
                const bool inBand = y >= bandTop && y < bottom && x >= left && x < right;
                if (!inBand) {
                    // The comparison adds 1 for a pixel that differs and 0 for one that does not.
                    changedOutside += pixel != ground;
                } else {
                    covered += pixel != ground;
                    bright += pixel.r > 200 && pixel.g > 200 && pixel.b > 200;
                }
            }
        const unsigned band = (right - left) * (bottom - bandTop);
        EXPECT_EQ(changedOutside, 0u) << c.name;
        // Equality means that every pixel of the band differs from the ground, so the band may
        // neither leave a gap nor stop short of the picture's sides.
        EXPECT_EQ(covered, band) << c.name << ": the band covers its place";
        // The area of the letters grows with the square of the scale, so the least count does too:
        // 60 pixels at scale 1, 540 at scale 3.
        EXPECT_GT(bright, 60u * scale * scale) << c.name << ": the text is drawn, in white";
    }
}

// Without a font the line cannot be read: nothing is drawn, rather than a blank band over the
// bottom of the picture (standard error has said why at start-up).
TEST(StatusLine, WithoutAFontNothingIsDrawn) {
    TestWindow();
    StatusLine status;
    status.Follow(Status(What::PeerLeft), Start);
    status.Update(Start);
    // The line does have words, so an unchanged picture below comes from the missing font and not
    // from an empty line.
    ASSERT_EQ(status.Line(), "The other player left");
    const sf::Color ground(120, 140, 160);
    sf::RenderTexture frame;
    ASSERT_TRUE(frame.create(640, 480));
    frame.clear(ground);
    status.Draw(frame, sf::FloatRect(0.f, 0.f, 1.f, 1.f));
    frame.display();
    const sf::Image shot = frame.getTexture().copyToImage();
    unsigned changed = 0;
    for (unsigned y = 0; y < 480; ++y)
        for (unsigned x = 0; x < 640; ++x) changed += shot.getPixel(x, y) != ground;
    EXPECT_EQ(changed, 0u);
}

// The bounds are in the 640 x 480 units of the line's own view, whatever the target's size. A
// single line must stay within one BandHeight, so it has to shrink and may not spill upwards.
TEST(StatusLine, ALineTooLongForTheBandIsNarrowedToFit) {
    TestWindow();
    StatusLine status;
    status.UseFont(GameImages().Font());
    Facts load;
    load.file = "start_screen.png";
    load.reason =
        "a PNG file declaring 5000 x 5000 pixels, more than 4096 x 4096, which is far too long "
        "for one line of the band";
    status.Say(Notice::CannotLoad, load);
    status.Update(Start);
    // Global bounds include the text's scale and position, so the narrowing is counted; local
    // bounds would give the full width.
    const sf::FloatRect bounds = status.Text().getGlobalBounds();
    EXPECT_GE(bounds.left, 0.f);
    EXPECT_LE(bounds.left + bounds.width, 640.f);
    EXPECT_GE(bounds.top, 480.f - StatusLine::BandHeight);
    EXPECT_LE(bounds.top + bounds.height, 480.f);
}

// A host's wait for internet play with the longest address still reads whole: its invite goes
// on a second line, the band grows to hold both, and neither is narrowed much.
TEST(StatusLine, AnInviteGoesOnASecondLineThatTheBandHolds) {
    TestWindow();
    StatusLine status;
    status.UseFont(GameImages().Font());
    NetStatus open = Status(What::OpenOutside);
    // Four numbers, three of them with three digits and the last as well, make the longest dotted
    // form, 15 characters; 65535 is the highest port.
    open.address = sf::IpAddress(203, 113, 250, 199);
    open.port = 65535;
    status.Follow(open, Start);
    // The wait began at Start, so this is 99 s: two digits of seconds add to the first line's
    // width.
    status.Update(Start + milliseconds(99000));
    // Asserted first, as the bounds below are meant for two lines.
    ASSERT_NE(status.Line().find('\n'), std::string::npos) << status.Line();
    const sf::FloatRect bounds = status.Text().getGlobalBounds();
    EXPECT_GE(bounds.left, 0.f);
    EXPECT_LE(bounds.left + bounds.width, 640.f);
    EXPECT_GE(bounds.top, 480.f - 2 * StatusLine::BandHeight);
    EXPECT_LE(bounds.top + bounds.height, 480.f);
    // One line fits within a single BandHeight, so a greater height shows that the second line is
    // there.
    EXPECT_GT(bounds.height, StatusLine::BandHeight) << "both lines drawn";
    // A scale of 1 is the full width, so at most a tenth may be lost here; the test of an overlong
    // line sets no such limit.
    EXPECT_GE(status.Text().getScale().x, 0.9f) << "narrowed past reading";
}
}  // namespace
