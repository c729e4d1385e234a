/*
 * Drives whole Scenes frame by frame against the shared test window, with scripted events in place
 * of a player, and checks the hero, camera, drawn pixels, status line and trace. The first fixture
 * covers scenes that play alone; the second, derived from it, gives the Scene a free port and
 * plays the partner with bare sockets on the same machine. A frame there is Update followed by
 * HeldFrame::Run, because Update may return with the frame still held by a waiting connection.
 * State passes between scenes through the global CurrentMoveState, so it has to be reset wherever
 * a test must begin with a standing hero.
 */
#include <gtest/gtest.h>

#include <SFML/Network/TcpListener.hpp>
#include <algorithm>
#include <chrono>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/GameKeys.h"
#include "common/KeyCodes.h"
#include "net/LocalNetworks.h"
#include "scene/HeldFrame.h"
#include "scene/Scene.h"
#include "support/FreePort.h"
#include "support/GameImages.h"
#include "support/SceneSeam.h"
#include "support/ScriptedEvents.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

class SceneTest : public ::testing::Test {
protected:
    // CurrentMoveState outlives every Scene, so a hero left walking by one test would otherwise
    // move in the next test's first frame.
    void SetUp() override { CurrentMoveState = 0; }

    // The Scene writes to the fixture's trace_ and status_, which outlive it; a test that makes
    // several scenes therefore finds the text of the earlier ones still there unless it clears it.
    std::unique_ptr<Scene> MakeScene(LevelId level) {
        auto scene = std::make_unique<Scene>(GameImages(), trace_, status_);
        scene->LoadLevel(TestWindow(), GameImages(), level);
        return scene;
    }
    // Reads the view from the shared window, which is where LoadLevel and Update leave the camera;
    // the Scene itself is not asked.
    sf::Vector2f CameraCentre() const { return TestWindow().getView().getCenter(); }

    ScriptedEvents events_;
    std::ostringstream trace_;
    StatusLine status_;
};

TEST_F(SceneTest, LoadsTheTwoLevelsAndIgnoresOthers) {
    auto scene = MakeScene(LevelStart);
    EXPECT_EQ(scene->Hero().GetPlace(), sf::Vector2f(320, 240));
    EXPECT_EQ(CameraCentre(), sf::Vector2f(320, 240));
    EXPECT_EQ(scene->Map().Columns(), 40);
    EXPECT_EQ(scene->Companion().GetPlace(), sf::Vector2f(320, 240));

    scene->LoadLevel(TestWindow(), GameImages(), LevelHome);
    EXPECT_EQ(scene->Hero().GetPlace(), sf::Vector2f(655, 418));
    EXPECT_EQ(CameraCentre(), sf::Vector2f(655, 418));
    EXPECT_EQ(scene->Map().Columns(), 63);

    // An unknown level must leave the loaded one alone. Comparing addresses also catches a reload
    // of the same map, which equal column counts would not show.
    const TileMap* before = &scene->Map();
    scene->LoadLevel(TestWindow(), GameImages(), 'x');
    EXPECT_EQ(&scene->Map(), before);
    EXPECT_EQ(scene->Hero().GetPlace(), sf::Vector2f(655, 418));
}

TEST_F(SceneTest, ExitTileReportsEveryCodeAbove90LeaveCodesIncluded) {
    auto scene = MakeScene(LevelStart);
    // Codes of 90 and below give 0 and codes from 91 up come back unchanged. The negative case
    // guards the sign: -56 held in an unsigned byte would read as 200 and pass for an exit.
    const std::pair<TileCode, TileCode> cases[] = {{91, 91}, {92, 92}, {93, 93}, {127, 127}, {0, 0},
                                                   {2, 0},   {90, 0},  {-56, 0}, {101, 101}};
    for (const auto& [code, exit] : cases) {
        // (320, 240) is where the hero stands after LevelStart loads, so the code is written under
        // his feet, and he need not move between cases.
        TileMapSeam::SetTileAt(SceneSeam::Map(*scene), 320, 240, code);
        EXPECT_EQ(scene->ExitTile(), exit) << int{code};
    }
}

TEST_F(SceneTest, CameraTrailsTheHeroByOneFrame) {
    auto scene = MakeScene(LevelHome);
    events_.Press(sf::Keyboard::Right);
    // The view is set before the hero moves: this frame is seen from 655 while he steps to 659,
    // and the next is seen from 659 while he steps to 663. Moving the camera after the hero would
    // break both centre checks.
    scene->Update(TestWindow(), events_);
    EXPECT_EQ(scene->KeyInput(), KeyRight);
    EXPECT_EQ(scene->Hero().GetPlace(), sf::Vector2f(659, 418));
    EXPECT_EQ(scene->Hero().Sprite().getPosition(), sf::Vector2f(659, 418)) << "drawn moved";
    EXPECT_EQ(CameraCentre(), sf::Vector2f(655, 418));
    // No new event is scripted; the reader goes on giving the last key, so the hero keeps walking.
    scene->Update(TestWindow(), events_);
    EXPECT_EQ(CameraCentre(), sf::Vector2f(659, 418));
    EXPECT_EQ(scene->Hero().GetPlace(), sf::Vector2f(663, 418));
}

TEST_F(SceneTest, WithWalkKeysOfItsOwnTheHeroWalksWhateverTheWindowSays) {
    std::set<sf::Keyboard::Key> down{sf::Keyboard::L};
    // The lambda holds the set by reference, so changing `down` between frames is what presses and
    // releases the key for the reader.
    const InputSettings input{WalkKeys::Named("ijkl"),
                              [&down](sf::Keyboard::Key key) { return down.count(key) > 0; }};
    Scene scene(GameImages(), trace_, status_, NetSettings{}, input);
    scene.LoadLevel(TestWindow(), GameImages(), LevelHome);
    // The window's Left contradicts the held L on purpose: the hero must go right, from 655 to
    // 659. Once L is up he must stand, whatever Left does in the window.
    events_.Press(sf::Keyboard::Left);
    scene.Update(TestWindow(), events_);
    EXPECT_EQ(scene.KeyInput(), KeyRight);
    EXPECT_EQ(scene.Hero().GetPlace(), sf::Vector2f(659, 418));
    down.clear();
    events_.Release(sf::Keyboard::Left);
    scene.Update(TestWindow(), events_);
    EXPECT_EQ(scene.KeyInput(), -KeyRight);
    EXPECT_EQ(scene.Hero().State(), StandRight);
    EXPECT_EQ(scene.Hero().GetPlace(), sf::Vector2f(659, 418));
}

// What the window shows after the frame just drawn.
sf::Image Screen() {
    // The texture needs the window's full size, since the update copies the whole window into it.
    // The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    const sf::Vector2u size = TestWindow().getSize();
    sf::Texture shot;
    EXPECT_TRUE(shot.create(size.x, size.y));
    shot.update(TestWindow());
    return shot.copyToImage();
}

TEST_F(SceneTest, FrameClearsToBlackWhereTheMapDoesNotReach) {
    // A start picture smaller than the view: everything right of and below it is background.
    ImageSet images;
    images[Picture::HeroSheet] = GameImages()[Picture::HeroSheet];
    images[Picture::StartScreen] = BlankPicture(400, 300);
    Scene scene(images, trace_, status_);
    scene.LoadLevel(TestWindow(), images, LevelStart);
    // Red is put there first so that black can come from nothing but the frame's own clearing;
    // without it, black left by an earlier frame could pass.
    TestWindow().clear(sf::Color::Red);
    scene.Update(TestWindow(), events_);
    const sf::Image frame = Screen();
    // With a picture of 400 by 300, the three pixels lie to its right, below it, and beyond it in
    // both directions.
    for (const sf::Vector2u pixel :
         {sf::Vector2u(630, 20), sf::Vector2u(20, 470), sf::Vector2u(500, 400)})
        EXPECT_EQ(frame.getPixel(pixel.x, pixel.y), sf::Color::Black) << pixel.x << ", " << pixel.y;
}

TEST_F(SceneTest, FrameDrawsTheMapAndHero) {
    auto scene = MakeScene(LevelStart);
    scene->Update(TestWindow(), events_);
    const sf::Image frame = Screen();
    const sf::Image map = GameImages()[Picture::StartScreen].copyToImage();
    // Stops here if the picture did not load, since the pixel reads below do not check their
    // bounds and need an image of this size.
    ASSERT_EQ(map.getSize(), sf::Vector2u(640, 480)) << "run from the build directory";
    EXPECT_EQ(frame.getPixel(5, 5), map.getPixel(5, 5));
    int heroPixels = 0;  // pixels around the hero's place that differ from the bare map
    // The box is 20 by 30, so 600 pixels, of which more than 50 must differ. That leaves room for
    // transparent parts of the hero's picture, while a hero not drawn at all would give 0.
    for (unsigned y = 225; y < 255; ++y)
        for (unsigned x = 310; x < 330; ++x)
            heroPixels += frame.getPixel(x, y) != map.getPixel(x, y);
    EXPECT_GT(heroPixels, 50);
}

TEST_F(SceneTest, CloseRequestClosesAndTheFrameRunsToItsEnd) {
    for (const bool keyFirst : {true, false}) {
        // The first round leaves the hero walking left; without the reset the second would begin
        // with him already moving, and 316 would no longer prove that the key was read in the
        // closing frame.
        CurrentMoveState = 0;
        auto scene = MakeScene(LevelStart);
        ScriptedEvents events;
        if (keyFirst)
            events.Press(sf::Keyboard::Left).CloseRequest();
        else
            events.CloseRequest().Press(sf::Keyboard::Left);
        scene->Update(TestWindow(), events);
        EXPECT_TRUE(events.closed) << keyFirst;
        EXPECT_EQ(scene->KeyInput(), KeyLeft) << keyFirst;
        EXPECT_EQ(scene->Hero().GetPlace(), sf::Vector2f(316, 240)) << keyFirst;
    }
}

TEST_F(SceneTest, FollowTraceGoesToTheScenesStream) {
    auto scene = MakeScene(LevelHome);
    // Up from (655, 418) reaches the leave cells of row 25 (y 400 to 415) in a few frames.
    events_.Press(sf::Keyboard::Up);
    // One press serves all six frames, because the reader repeats its last key until another key
    // event comes.
    for (int frame = 0; frame < 6; ++frame) scene->Update(TestWindow(), events_);
    EXPECT_NE(trace_.str().find("Leaving\n"), std::string::npos) << trace_.str();
}

TEST_F(SceneTest, HeroWalkingThroughADoorWalksOnInTheNextScene) {
    auto start = MakeScene(LevelStart);
    events_.Press(sf::Keyboard::Down);
    start->Update(TestWindow(), events_);
    // The first Scene is gone before the next is made, so its reader and hero cannot be what
    // carries the walk on; CurrentMoveState is.
    start.reset();

    auto home = MakeScene(LevelHome);
    ScriptedEvents fresh;
    home->Update(TestWindow(), fresh);
    EXPECT_EQ(home->KeyInput(), 0) << "no input carries over";
    // The hero takes a step from 418 to 422 although KeyInput is 0. He stops when the new Scene's
    // own reader sees the release, here in its second frame.
    EXPECT_EQ(home->Hero().GetPlace(), sf::Vector2f(655, 422));
    fresh.Release(sf::Keyboard::Down);
    home->Update(TestWindow(), fresh);
    EXPECT_EQ(home->Hero().State(), StandDown);
    EXPECT_FALSE(home->Net().IsConnected());
    EXPECT_FALSE(home->NetConsole().IsOpen());
}

// The Scene's network waits as the server for a client that never comes, or for the record
// of a peer that never sends one; the scripted player acts while it waits.
class SceneWaitTest : public SceneTest {
protected:
    void SetUp() override {
        // The override replaces the base method, so it must be called for the move state to be
        // reset. A port chosen afresh for each test keeps the tests off one another's connections.
        SceneTest::SetUp();
        net_.port = FreePort();
    }

    // Hides the base fixture's method of the same name, so that tests here get a Scene with net_
    // and its free port.
    std::unique_ptr<Scene> MakeScene(LevelId level) {
        auto scene = std::make_unique<Scene>(GameImages(), trace_, status_, net_);
        scene->LoadLevel(TestWindow(), GameImages(), level);
        return scene;
    }

    // Frame by frame KeyInput, and that no wait outlasted the scripted player.
    std::int32_t Frame(Scene& scene, ScriptedEvents& events) {
        // Update comes back at once even when the connection waits; Run then carries a held frame
        // to its end, taking the scripted events meant for the wait. KeyInput is read after that,
        // when the frame is complete.
        scene.Update(TestWindow(), events);
        HeldFrame::Window plain;
        HeldFrame::Run(scene, TestWindow(), events, plain);
        EXPECT_FALSE(events.overrun) << "a wait the player could not end";
        return scene.KeyInput();
    }

    // Connects the Scene as the server: S in one frame, and a bare socket that keeps trying
    // until the Scene listens. The peer's first record gives the companion state 51.
    std::unique_ptr<sf::TcpSocket> ConnectedPeer(Scene& scene, const std::string& record = "8:8:51",
                                                 const std::string& line = "51\n") {
        auto peer = std::make_unique<sf::TcpSocket>();
        // The peer needs a thread of its own because Frame below does not return until the
        // connection is made and the first record exchanged. It tries up to 300 times with 10 ms
        // between, so about three seconds, as the Scene does not listen until it has read S.
        auto connecting = std::async(std::launch::async, [&peer, &record, port = net_.port] {
            for (int i = 0; i < 300; ++i) {
                if (peer->connect(sf::IpAddress::LocalHost, port) == sf::Socket::Done)
                    return peer->send(record.data(), record.size()) == sf::Socket::Done;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return false;
        });
        ScriptedEvents events;
        events.Press(sf::Keyboard::S);
        Frame(scene, events);
        // Waiting for the thread here also ends its use of `peer` and `record`, which it holds by
        // reference, before the socket is handed to the caller.
        EXPECT_TRUE(connecting.get());
        EXPECT_EQ(scene.Net().State(), NetServer);
        // Compares the whole trace, so a test that connects a second time has to empty trace_
        // first.
        EXPECT_EQ(trace_.str(), line);
        return peer;
    }

    NetSettings net_;
};

// A frame whose connection waits returns at once, held at that step; going on, it runs the rest
// of the frame from there: the exchange of the frame that connected, no second look at the keys.
TEST_F(SceneWaitTest, AHeldFrameReturnsAtOnceAndGoesOnFromItsStep) {
    auto scene = MakeScene(LevelHome);
    events_.Press(sf::Keyboard::S).Press(sf::Keyboard::Left);
    const auto start = std::chrono::steady_clock::now();
    // Of the two keys pending, the frame takes S alone: Left is another key and gets a frame of
    // its own, which is why one event is still waiting at the end.
    scene->Update(TestWindow(), events_);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    ASSERT_TRUE(scene->Holds());
    EXPECT_EQ(scene->Net().Status().what, NetStatus::What::Serving);

    sf::TcpSocket peer;
    // This works on the same thread because the held Scene already listens: the system completes
    // the connection before the Scene accepts it, and the record sent next lies ready for Run.
    ASSERT_EQ(peer.connect(sf::IpAddress::LocalHost, net_.port), sf::Socket::Done);
    ASSERT_EQ(peer.send("8:8:51", 6), sf::Socket::Done);
    HeldFrame::Window plain;
    HeldFrame::Run(*scene, TestWindow(), events_, plain);
    ASSERT_FALSE(scene->Holds());
    EXPECT_EQ(scene->Net().State(), NetServer);
    EXPECT_EQ(trace_.str(), "51\n") << "the frame that connected exchanged";
    EXPECT_EQ(scene->KeyInput(), KeyS);
    EXPECT_EQ(events_.Waiting(), 1u) << "Left waits for the next frame";
    // A connected frame waits for the partner's record, so it has to be sent before the frame
    // runs.
    ASSERT_EQ(peer.send("9:8:51", 6), sf::Socket::Done);
    EXPECT_EQ(Frame(*scene, events_), KeyLeft);
    EXPECT_EQ(scene->Companion().GetPlace(), sf::Vector2f(9, 8));
}

TEST_F(SceneWaitTest, CloseRequestEndsTheServersWaitAndLaterKeysStayInOrder) {
    auto scene = MakeScene(LevelHome);
    // What follows WhileWaiting() is not pending when the frame starts but arrives during the
    // wait. Left and Right must survive the wait that the close request ends, and come out one a
    // frame.
    events_.Press(sf::Keyboard::S)
        .WhileWaiting()
        .Press(sf::Keyboard::Left)
        .CloseRequest()
        .Press(sf::Keyboard::Right);
    EXPECT_EQ(Frame(*scene, events_), KeyS);
    EXPECT_TRUE(events_.closed);
    EXPECT_EQ(scene->Net().State(), NetStopped);
    EXPECT_EQ(Frame(*scene, events_), KeyLeft) << "Left, then Right";
    EXPECT_EQ(Frame(*scene, events_), KeyRight);
    EXPECT_EQ(events_.checks, 1);
}

TEST_F(SceneWaitTest, AEndsTheServersWaitAndTheKeysComeInOrderTwoOfOneKeyAFrame) {
    auto scene = MakeScene(LevelHome);
    events_.Press(sf::Keyboard::S)
        .WhileWaiting()
        .Press(sf::Keyboard::Left)
        .Release(sf::Keyboard::Left)
        .Press(sf::Keyboard::Down)
        .Press(sf::Keyboard::A)
        .Release(sf::Keyboard::A);
    EXPECT_EQ(Frame(*scene, events_), KeyS);
    EXPECT_FALSE(events_.closed);
    EXPECT_EQ(scene->Net().State(), NetStopped);
    // Left's press and release share a frame, which leaves the release. Down is followed by A,
    // another key, so it stands alone; then A's press and release share a frame again. The last
    // frame has nothing new and repeats -KeyA.
    EXPECT_EQ(Frame(*scene, events_), -KeyLeft);
    EXPECT_EQ(Frame(*scene, events_), KeyDown) << "A waits for a frame of its own";
    EXPECT_EQ(Frame(*scene, events_), -KeyA);
    EXPECT_EQ(Frame(*scene, events_), -KeyA);
    EXPECT_EQ(events_.checks, 1) << "one wait only";
}

TEST_F(SceneWaitTest, APressedDuringAWaitAlsoEndsTheWaitsBeforeItIsRead) {
    // The S released during the wait becomes a frame's key, which would wait again.
    auto scene = MakeScene(LevelHome);
    events_.Press(sf::Keyboard::S)
        .WhileWaiting()
        .Press(sf::Keyboard::X)
        .Release(sf::Keyboard::S)
        .Press(sf::Keyboard::A);
    EXPECT_EQ(Frame(*scene, events_), KeyS);
    EXPECT_EQ(Frame(*scene, events_), 'x');
    EXPECT_EQ(Frame(*scene, events_), -KeyS);
    // One for the wait of S and one for the wait of its release. The second ends although A has
    // not yet been any frame's key, since it is found among the events still kept.
    EXPECT_EQ(events_.checks, 2);
    EXPECT_EQ(scene->Net().State(), NetStopped);
    EXPECT_EQ(Frame(*scene, events_), KeyA);
}

TEST_F(SceneWaitTest, EndingAnExchangesWaitStopsTheCopyWithoutARecord) {
    for (const bool closing : {false, true}) {
        // ConnectedPeer compares the whole trace, and the first round has left its "51" there.
        trace_.str("");
        auto scene = MakeScene(LevelHome);
        auto peer = ConnectedPeer(*scene);
        // ConnectedPeer reports with EXPECT, which does not end the test; going on without a
        // connection would only pile up misleading failures.
        ASSERT_FALSE(HasFailure());

        ScriptedEvents events;  // the peer is silent from now on
        events.WhileWaiting();
        if (closing)
            events.CloseRequest();
        else
            events.Press(sf::Keyboard::A);
        Frame(*scene, events);
        EXPECT_EQ(events.closed, closing);
        EXPECT_EQ(scene->Net().State(), NetStopped) << closing;
        EXPECT_EQ(trace_.str(), "51\n") << "the companion took no record: " << closing;

        char buffer[64];
        std::size_t count = 0;
        // The Scene has stopped by now, so what it sent is already here and one receive takes it;
        // the second then meets the end of the stream. A connection left open would make that
        // second receive wait.
        EXPECT_EQ(peer->receive(buffer, sizeof buffer, count), sf::Socket::Done);
        EXPECT_EQ(peer->receive(buffer, sizeof buffer, count), sf::Socket::Disconnected)
            << "the connection is closed: " << closing;
    }
}

TEST_F(SceneWaitTest, ARecordCutWhenTheCopyStopsIsReadOnItsOwn) {
    auto scene = MakeScene(LevelHome);
    auto peer = ConnectedPeer(*scene);
    ASSERT_FALSE(HasFailure());
    // A record cut off after five bytes, with its state missing: it is still taken, as x 655 and y
    // 4.
    ASSERT_EQ(peer->send("655:4", 5), sf::Socket::Done);
    ScriptedEvents events;
    Frame(*scene, events);
    EXPECT_EQ(scene->Companion().GetPlace(), sf::Vector2f(655, 4)) << "as the record it is";
    events.Press(sf::Keyboard::A);
    Frame(*scene, events);
    ASSERT_EQ(scene->Net().State(), NetStopped);

    // The next connection's first record is read on its own.
    peer.reset();
    trace_.str("");
    // Had the cut record stayed in a buffer, "655:4" and "8:12:52" would join to "655:48:12:52"
    // and put the companion at (655, 48) instead of (8, 12).
    auto next = ConnectedPeer(*scene, "8:12:52", "52\n");
    EXPECT_EQ(scene->Companion().GetPlace(), sf::Vector2f(8, 12));
}

// Events that note the status line at every look the wait takes.
class LineNotingEvents : public ScriptedEvents {
public:
    explicit LineNotingEvents(const StatusLine& status) : status_(status) {}
    bool KeepPending() override {
        // Noted before the base class handles the look, so each entry is the line as it stood
        // while the wait was still going on.
        lines.push_back(status_.Line());
        return ScriptedEvents::KeepPending();
    }
    std::vector<std::string> lines;

private:
    const StatusLine& status_;
};

TEST_F(SceneWaitTest, TheServersWaitIsShownWithItsSecondsThenWhoCameAndThatTheyLeft) {
    auto scene = MakeScene(LevelHome);
    auto peer = std::make_unique<sf::TcpSocket>();
    auto connecting = std::async(std::launch::async, [&peer, port = net_.port] {
        // Coming after a second and a half keeps the wait going past its first full second, so
        // that both the "0 s" and the "1 s" line are shown before the connection ends it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        for (int i = 0; i < 300; ++i) {
            if (peer->connect(sf::IpAddress::LocalHost, port) == sf::Socket::Done)
                return peer->send("8:8:51", 6) == sf::Socket::Done;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    });
    LineNotingEvents events(status_);
    events.Press(sf::Keyboard::S);
    Frame(*scene, events);
    ASSERT_TRUE(connecting.get());
    EXPECT_EQ(scene->Net().State(), NetServer);

    // The addresses come from the same functions the status line's text is checked against, so the
    // expected line fits whatever networks the machine has.
    const std::string waiting = "Waiting for the other player on port " +
                                std::to_string(net_.port) + " (" +
                                StatusLine::WhereToConnect(LocalAddresses()) + ") - ";
    ASSERT_FALSE(events.lines.empty());
    EXPECT_EQ(events.lines.front(), "") << "nothing is shown in the wait's first moment";
    for (const char* seconds : {"0 s - A gives up", "1 s - A gives up"})
        EXPECT_NE(std::find(events.lines.begin(), events.lines.end(), waiting + seconds),
                  events.lines.end())
            << "shown during the wait: " << waiting + seconds;
    EXPECT_EQ(status_.Line(), "Connected to 127.0.0.1");
    EXPECT_EQ(trace_.str(), "51\n") << "the trace says what it always said";

    // Closing the socket makes the next exchange read nothing, which adds an empty line to the
    // trace: "51\n" becomes "51\n\n".
    peer.reset();  // the partner leaves
    ScriptedEvents next;
    Frame(*scene, next);
    EXPECT_EQ(status_.Line(), "The other player left");
    EXPECT_EQ(trace_.str(), "51\n\n") << "an empty record, as ever";
}

TEST_F(SceneWaitTest, ABusyPortAndARefusedConnectEachSayTheirLineAndNothingMore) {
    struct Case {
        sf::Keyboard::Key key;
        bool portBusy;
        std::string line;
    };
    const std::string port = std::to_string(net_.port);
    const Case cases[] = {
        {sf::Keyboard::S, true, "Cannot listen on port " + port + ": Address already in use"},
        {sf::Keyboard::C, false,
         "No server at 127.0.0.1 port " + port + " yet, trying again - 0 s - A gives up"},
    };
    for (const Case& c : cases) {
        trace_.str("");
        // Declared outside the `if` so that the port stays taken for the whole round; its end
        // frees the port for the next one.
        sf::TcpListener holder;  // another program on the port
        if (c.portBusy) {
            ASSERT_EQ(holder.listen(net_.port), sf::Socket::Done);
        }
        auto scene = MakeScene(LevelStart);
        ScriptedEvents events;
        events.Press(c.key);
        // The key is pressed once but stays the reader's key for three frames, so the attempt is
        // repeated; the line must still read the same. For C it also has to be quick, as the
        // expected text says 0 s.
        for (int frame = 0; frame < 3; ++frame) Frame(*scene, events);
        EXPECT_EQ(scene->Net().State(), NetStopped) << c.line;
        EXPECT_EQ(status_.Line(), c.line);
        // Another key ends the attempts. The failure to listen is news and remains, while the line
        // about trying again goes with the trying.
        events.Press(sf::Keyboard::Left);
        Frame(*scene, events);
        EXPECT_EQ(status_.Line(), c.portBusy ? c.line : "") << "news stays, a wait ends";
        EXPECT_EQ(trace_.str(), "") << c.line;
    }
}

}  // namespace

// A copy joining over the internet with no address asks for it: S typed into the field serves
// nothing, Enter joins what was typed, and C stays the key, so the join is tried again until
// the host is there.
TEST_F(SceneWaitTest, AnAddressTypedInTheWindowIsJoinedUntilTheHostIsThere) {
    // A copy of net_, so the free port is kept; the Scene is built directly because MakeScene
    // would pass net_ itself.
    NetSettings asking = net_;
    asking.internet = asking.ownPace = asking.askAddress = true;
    Scene scene(GameImages(), trace_, status_, asking);
    scene.LoadLevel(TestWindow(), GameImages(), LevelHome);
    ScriptedEvents events;
    // Digits are typed with one key and everything else with S, so the letter, the dots and the
    // colon each bring a press that would start serving if it reached the game.
    for (const char c : "s127.0.0.1:" + std::to_string(net_.port))
        events.Type(c >= '0' && c <= '9' ? sf::Keyboard::Num0 : sf::Keyboard::S, c);
    // The x arrives as text after a key that types nothing, and the Backspace takes it away again,
    // so the line expected below has no x.
    events.Press(sf::Keyboard::Home).Text('x');  // a key of no text, and a letter
    events.Press(sf::Keyboard::Backspace);
    for (int frame = 0; frame < 3; ++frame) Frame(scene, events);
    EXPECT_EQ(scene.Net().State(), NetStopped) << "S typed into the field served";
    EXPECT_EQ(status_.Line(),
              "The other player's address: s127.0.0.1:" + std::to_string(net_.port) +
                  "_ - Enter joins, Ctrl+V pastes an invite");
    events.Press(sf::Keyboard::Home);
    for (int erase = 0; erase < 40; ++erase) events.Press(sf::Keyboard::Backspace);
    for (const char c : "127.0.0.1:" + std::to_string(net_.port))
        events.Type(sf::Keyboard::Num0, c);
    events.Press(sf::Keyboard::Enter);
    for (int frame = 0; frame < 5; ++frame) Frame(scene, events);
    // Nobody listens yet, so the join must have been tried and refused, and remain under way, when
    // the host appears.
    EXPECT_EQ(scene.Net().Status().what, NetStatus::What::NoServerYet);
    // The host comes late, and answers the first record with one of its own.
    sf::TcpListener host;
    ASSERT_EQ(host.listen(net_.port, sf::IpAddress::LocalHost), sf::Socket::Done);
    // Accepting and receiving both block, so the host runs beside the frames. It answers after the
    // Scene's first record has come, which proves that the joining side sends without waiting to
    // be spoken to.
    auto hosting = std::async(std::launch::async, [&host] {
        sf::TcpSocket partner;
        if (host.accept(partner) != sf::Socket::Done) return false;
        char record[128];
        std::size_t received = 0;
        return partner.receive(record, sizeof record, received) == sf::Socket::Done &&
               partner.send("1:1:51", 6) == sf::Socket::Done;
    });
    // The trace gets its line when the host's record is applied, so it ends the loop. Up to 300
    // frames with 10 ms between them give the repeated join and the answer time to arrive.
    for (int frame = 0; frame < 300 && trace_.str().empty(); ++frame) {
        Frame(scene, events);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(hosting.get());
    EXPECT_EQ(trace_.str(), "51\n") << "the host's record never came";
    EXPECT_EQ(scene.Net().State(), NetClient) << "the join was not tried again";
}
