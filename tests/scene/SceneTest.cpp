#include <gtest/gtest.h>

#include <sstream>

#include "common/KeyCodes.h"
#include "scene/Scene.h"
#include "support/ScriptedEvents.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { CurrentMoveState = 0; }

    std::unique_ptr<Scene> MakeScene(LevelId level) {
        auto scene = std::make_unique<Scene>(GameImages(), trace_);
        scene->LoadLevel(TestWindow(), GameImages(), level);
        return scene;
    }
    sf::Vector2f CameraCentre() const { return TestWindow().getView().getCenter(); }

    ScriptedEvents events_;
    std::ostringstream trace_;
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

    const TileMap* before = &scene->Map();
    scene->LoadLevel(TestWindow(), GameImages(), 'x');
    EXPECT_EQ(&scene->Map(), before);
    EXPECT_EQ(scene->Hero().GetPlace(), sf::Vector2f(655, 418));
}

TEST_F(SceneTest, ExitTileReportsDoorsOnly) {
    auto scene = MakeScene(LevelStart);
    const std::pair<TileCode, TileCode> cases[] = {{91, 91}, {92, 92}, {93, 93}, {127, 127}, {0, 0},
                                                   {2, 0},   {90, 0},  {-56, 0}, {101, 101}};
    for (const auto& [code, exit] : cases) {
        scene->Map().SetTileAt(320, 240, code);
        EXPECT_EQ(scene->ExitTile(), exit) << int{code};
    }
}

TEST_F(SceneTest, CameraTrailsTheHeroByOneFrame) {
    auto scene = MakeScene(LevelHome);
    events_.Press(sf::Keyboard::Right);
    scene->Update(TestWindow(), events_);
    EXPECT_EQ(scene->KeyInput(), KeyRight);
    EXPECT_EQ(scene->Hero().GetPlace(), sf::Vector2f(659, 418));
    EXPECT_EQ(scene->Hero().Sprite().getPosition(), sf::Vector2f(659, 418)) << "drawn moved";
    EXPECT_EQ(CameraCentre(), sf::Vector2f(655, 418));
    scene->Update(TestWindow(), events_);
    EXPECT_EQ(CameraCentre(), sf::Vector2f(659, 418));
    EXPECT_EQ(scene->Hero().GetPlace(), sf::Vector2f(663, 418));
}

// What the window shows after the frame just drawn.
sf::Image Screen() {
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
    Scene scene(images, trace_);
    scene.LoadLevel(TestWindow(), images, LevelStart);
    TestWindow().clear(sf::Color::Red);
    scene.Update(TestWindow(), events_);
    const sf::Image frame = Screen();
    for (const sf::Vector2u pixel :
         {sf::Vector2u(630, 20), sf::Vector2u(20, 470), sf::Vector2u(500, 400)})
        EXPECT_EQ(frame.getPixel(pixel.x, pixel.y), sf::Color::Black) << pixel.x << ", " << pixel.y;
}

TEST_F(SceneTest, FrameDrawsTheMapAndHero) {
    auto scene = MakeScene(LevelStart);
    scene->Update(TestWindow(), events_);
    const sf::Image frame = Screen();
    const sf::Image map = GameImages()[Picture::StartScreen].copyToImage();
    ASSERT_EQ(map.getSize(), sf::Vector2u(640, 480)) << "run from the build directory";
    EXPECT_EQ(frame.getPixel(5, 5), map.getPixel(5, 5));
    int heroPixels = 0;  // pixels around the hero's place that differ from the bare map
    for (unsigned y = 225; y < 255; ++y)
        for (unsigned x = 310; x < 330; ++x)
            heroPixels += frame.getPixel(x, y) != map.getPixel(x, y);
    EXPECT_GT(heroPixels, 50);
}

TEST_F(SceneTest, CloseRequestClosesAndTheFrameRunsToItsEnd) {
    for (const bool keyFirst : {true, false}) {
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
    for (int frame = 0; frame < 6; ++frame) scene->Update(TestWindow(), events_);
    EXPECT_NE(trace_.str().find("Leaving\n"), std::string::npos) << trace_.str();
}

TEST_F(SceneTest, HeroWalkingThroughADoorWalksOnInTheNextScene) {
    auto start = MakeScene(LevelStart);
    events_.Press(sf::Keyboard::Down);
    start->Update(TestWindow(), events_);
    start.reset();

    auto home = MakeScene(LevelHome);
    ScriptedEvents fresh;
    home->Update(TestWindow(), fresh);
    EXPECT_EQ(home->KeyInput(), 0) << "no input carries over";
    EXPECT_EQ(home->Hero().GetPlace(), sf::Vector2f(655, 422));
    fresh.Release(sf::Keyboard::Down);
    home->Update(TestWindow(), fresh);
    EXPECT_EQ(home->Hero().State(), StandDown);
    EXPECT_FALSE(home->Net().IsConnected());
    EXPECT_FALSE(home->NetConsole().IsOpen());
}

}  // namespace
