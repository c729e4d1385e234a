#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/GameFlow.h"
#include "common/TileCodes.h"
#include "common/ViewSize.h"
#include "net/HomeRouter.h"
#include "support/FakeRouter.h"
#include "support/FreePort.h"
#include "support/GameImages.h"
#include "support/SceneSeam.h"
#include "support/ScriptedEvents.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

// Scripted events whose close request closes the real window, as the window's own does.
class ClosingEvents : public ScriptedEvents {
public:
    explicit ClosingEvents(sf::Window& window) : window_(window) {}

protected:
    void CloseWindow() override {
        ScriptedEvents::CloseWindow();
        window_.close();
    }

private:
    sf::Window& window_;
};

class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override { CurrentMoveState = 0; }

    // A walk on the start screen: hold `first`, switch to `then` on reaching `turn`; with
    // `closing`, a close request comes in the frame that starts at `closeAt`.
    struct Route {
        sf::Keyboard::Key first;
        sf::Vector2f turn;
        sf::Keyboard::Key then;
        sf::Vector2f closeAt;
        bool closing;
    };

    // Runs the game flow along the route, phase by phase and frame by frame as the program
    // does; a home phase is closed in its third frame.
    void Walk(const Route& route) {
        ClosingEvents events(window_);
        events.Press(route.first);
        while (flow_.NextPhase()) {
            Scene& scene = *flow_.CurrentScene();
            while (flow_.PhaseGoesOn()) {
                if (scene.CurrentLevel() == LevelStart) {
                    EXPECT_EQ(scene.ExitTile(), 0) << "a start-screen frame on a door";
                    const sf::Vector2f place = scene.Hero().GetPlace();
                    if (place == route.turn) events.Press(route.then);
                    if (place == route.closeAt && route.closing) events.CloseRequest();
                    if (++startFrames_ > 500) events.CloseRequest();  // lost: end the test
                } else {
                    if (homeFrames_ == 0) homeStart_ = scene.Hero().GetPlace();
                    if (++homeFrames_ == 3) events.CloseRequest();
                }
                scene.Update(window_, events);
            }
        }
        scene_ = flow_.CurrentScene();
    }

    // The last place before each door strip, along the row or column that leads onto it.
    const sf::Vector2f BeforeSoloDoor{80, 452};
    const sf::Vector2f BeforeNetworkDoor{616, 444};

    sf::RenderWindow window_{sf::VideoMode(ViewWidth, ViewHeight), "Ostrelvale game flow"};
    std::ostringstream trace_;
    StatusLine status_;
    GameFlow flow_{window_, GameImages(), trace_, status_};
    const Scene* scene_ = nullptr;
    int startFrames_ = 0;
    int homeFrames_ = 0;
    sf::Vector2f homeStart_;
};

TEST_F(GameFlowTest, SoloDoorLeadsHomeWithoutConsole) {
    Walk({sf::Keyboard::Down, {320, 452}, sf::Keyboard::Left, BeforeSoloDoor, false});
    ASSERT_TRUE(scene_);
    EXPECT_EQ(scene_->CurrentLevel(), LevelHome);
    EXPECT_FALSE(scene_->NetConsole().IsOpen());
    EXPECT_EQ(homeStart_, sf::Vector2f(655, 418));
    EXPECT_EQ(homeFrames_, 3);
    EXPECT_EQ(scene_->Hero().GetPlace(), sf::Vector2f(643, 418)) << "still walking left";
    EXPECT_FALSE(window_.isOpen());
}

TEST_F(GameFlowTest, NetworkDoorLeadsHomeWithConsole) {
    Walk({sf::Keyboard::Right, {616, 240}, sf::Keyboard::Down, BeforeNetworkDoor, false});
    ASSERT_TRUE(scene_);
    EXPECT_EQ(scene_->CurrentLevel(), LevelHome);
    EXPECT_TRUE(scene_->NetConsole().IsOpen());
    EXPECT_EQ(homeFrames_, 3);
}

TEST_F(GameFlowTest, CloseInTheFrameThatStepsOntoADoorStillFollowsTheDoor) {
    Walk({sf::Keyboard::Right, {616, 240}, sf::Keyboard::Down, BeforeNetworkDoor, true});
    ASSERT_TRUE(scene_);
    EXPECT_EQ(scene_->CurrentLevel(), LevelHome) << "the home Scene is made and loaded";
    EXPECT_TRUE(scene_->NetConsole().IsOpen());
    EXPECT_EQ(homeFrames_, 0) << "but runs no frame";
    EXPECT_EQ(scene_->Hero().GetPlace(), sf::Vector2f(655, 418));
}

TEST_F(GameFlowTest, ClosingOnAnOrdinaryTileEndsWithoutAHomePhase) {
    Walk({sf::Keyboard::Down, {}, sf::Keyboard::Down, {320, 280}, true});  // floor at (320, 280)
    ASSERT_TRUE(scene_);
    EXPECT_EQ(scene_->CurrentLevel(), LevelStart) << "still the start screen";
    EXPECT_EQ(homeFrames_, 0);
    EXPECT_FALSE(window_.isOpen());
}

// The phases come from the levels' rows: a door already under the hero ends the start phase
// before its first frame, and on the home map no code under the hero ends the phase.
TEST_F(GameFlowTest, OnlyTheStartScreensDoorsEndAPhase) {
    ClosingEvents events(window_);
    ASSERT_TRUE(flow_.NextPhase());
    TileMapSeam::SetTileAt(SceneSeam::Map(*flow_.CurrentScene()), 320, 240, TileDoorSolo);
    EXPECT_FALSE(flow_.PhaseGoesOn()) << "the exit test comes before the first frame";

    ASSERT_TRUE(flow_.NextPhase());
    Scene& home = *flow_.CurrentScene();
    EXPECT_EQ(home.CurrentLevel(), LevelHome);
    EXPECT_FALSE(home.NetConsole().IsOpen());
    for (const TileCode code : {TileDoorSolo, TileDoorNetwork, TileDoorQuit, TileLeave}) {
        const sf::Vector2f place = home.Hero().GetPlace();
        TileMapSeam::SetTileAt(SceneSeam::Map(home), place.x, place.y, code);
        ASSERT_EQ(home.ExitTile(), code);
        EXPECT_TRUE(flow_.PhaseGoesOn()) << "code " << int{code} << " ends the home phase";
        home.Update(window_, events);
    }
    events.CloseRequest();
    home.Update(window_, events);
    EXPECT_FALSE(flow_.PhaseGoesOn());
    EXPECT_FALSE(flow_.NextPhase()) << "the home phase leads nowhere";
    EXPECT_EQ(flow_.CurrentScene(), &home);
}

// The home router lives for the whole run: a copy that gave up its wait while the router still
// holds the question passes a door, and the next phase's first frame comes at once.
TEST_F(GameFlowTest, ADoorNeverWaitsForTheHomeRouter) {
    auto log = std::make_shared<fake::RouterLog>();
    log->held = true;
    HomeRouter router(4567, [log] {
        RouterPort::Protocols protocols;
        protocols.push_back(
            std::make_unique<fake::FakeRouter>(fake::Answer(RouterAnswer::Outcome::Opened), log));
        return protocols;
    });
    NetSettings net;
    net.port = FreePort();
    net.internet = true;
    NetworkRun run;
    run.router = &router;
    GameFlow flow(window_, GameImages(), trace_, status_, net, InputSettings{}, &run);
    ClosingEvents events(window_);
    ASSERT_TRUE(flow.NextPhase());
    Scene& start = *flow.CurrentScene();
    events.Press(sf::Keyboard::S);
    start.Update(window_, events);
    ASSERT_TRUE(start.Holds()) << "S: waiting for the other copy";
    fake::WaitUntil(log->asked, 1);
    events.Press(sf::Keyboard::A);
    start.Update(window_, events);
    ASSERT_FALSE(start.Holds()) << "A gives the wait up";
    const sf::Vector2f place = start.Hero().GetPlace();
    TileMapSeam::SetTileAt(SceneSeam::Map(start), place.x, place.y, TileDoorSolo);
    ASSERT_FALSE(flow.PhaseGoesOn());

    const auto door = std::chrono::steady_clock::now();
    ASSERT_TRUE(flow.NextPhase());
    flow.CurrentScene()->Update(window_, events);
    window_.display();
    EXPECT_LT(std::chrono::steady_clock::now() - door, std::chrono::milliseconds(100))
        << "the frame after the door waited for the router";
    EXPECT_EQ(log->opens, 0) << "the router still holds its question";
    log->Release();
    fake::WaitUntil(log->removes, 1);  // what it opens after all is removed
}

}  // namespace
