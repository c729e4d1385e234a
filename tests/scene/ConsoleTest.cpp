/*
 * Checks the in-game console through its text and background objects, and once through drawn
 * pixels. Open gives it a picture and a font; from then on Update takes the camera and a signed
 * key, negative for a release, and both changes the line and moves the console with the view.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include "common/KeyCodes.h"
#include "scene/Console.h"
#include "support/GameImages.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

class ConsoleTest : public ::testing::Test {
protected:
    // The view is 640 by 480, so its top left corner lies 320 left of the centre and 240 above it.
    void CentreView(float x, float y) { camera_ = sf::View({x, y}, {640, 480}); }
    std::string Line() const { return console_.Text().getString().toAnsiString(); }

    // Declared before the console, so it is destroyed after it: SFML sprites and shapes keep just
    // a pointer to their texture.
    sf::Texture background_ = BlankPicture(640, 28);
    Console console_;
    sf::View camera_{{320, 240}, {640, 480}};
};

TEST_F(ConsoleTest, ClosedConsoleIgnoresKeysAndDrawsNothing) {
    console_.Update(camera_, KeyC);
    EXPECT_FALSE(console_.IsOpen());
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(console_.Background().getPosition(), sf::Vector2f(0, 0));

    // Drawing a closed console over a black frame leaves it black.
    sf::RenderTexture frame;
    ASSERT_TRUE(frame.create(64, 48));
    frame.clear(sf::Color::Black);
    console_.Draw(frame);
    // SFML needs display() before the texture is read, or the copy may not hold what was drawn.
    frame.display();
    const sf::Image shot = frame.getTexture().copyToImage();
    for (unsigned y = 0; y < 48; ++y)
        for (unsigned x = 0; x < 64; ++x) ASSERT_EQ(shot.getPixel(x, y), sf::Color::Black);
}

TEST_F(ConsoleTest, OpensOnTheKeyHelpInWhiteAtSizeTwenty) {
    console_.Open(background_, GameImages().Font());
    EXPECT_TRUE(console_.IsOpen());
    EXPECT_EQ(Line(), "Network::    c : client   s : serveur  a : arret");
    EXPECT_EQ(console_.Text().getCharacterSize(), 20u);
    EXPECT_EQ(console_.Text().getFillColor(), sf::Color::White);
    EXPECT_NE(console_.Text().getFont(), nullptr);
    // A font without usable glyphs would leave the string set but its bounds empty.
    EXPECT_GT(console_.Text().getLocalBounds().width, 100.f) << "the font must draw the line";
}

TEST_F(ConsoleTest, EchoesTheNetworkKeysPressedOrReleased) {
    console_.Open(background_, GameImages().Font());
    // The steps share one console, so a key without a meaning must keep the line before it:
    // KeyDown after -KeyA still shows "Arret".
    const std::pair<std::int32_t, const char*> steps[] = {
        {KeyLeft, "Network::    c : client   s : serveur  a : arret"},
        {KeyC, "Network::    mode client On"},
        {-KeyS, "Network::    mode serveur On"},
        {KeyS, "Network::    mode serveur On"},
        {-KeyA, "Network::    Arret"},
        {KeyDown, "Network::    Arret"},
        {-KeyDown, "Network::    Arret"},
        {-KeyC, "Network::    mode client On"},
        {120, "Network::    mode client On"},
        {KeyA, "Network::    Arret"},
    };
    for (const auto& [key, line] : steps) {
        console_.Update(camera_, key);
        EXPECT_EQ(Line(), line) << "after " << key;
        EXPECT_EQ(console_.Text().getCharacterSize(), 20u);
        EXPECT_EQ(console_.Text().getFillColor(), sf::Color::White);
        EXPECT_EQ(console_.Text().getScale(), sf::Vector2f(1, 1));
        EXPECT_EQ(console_.Text().getRotation(), 0.f);
    }
}

TEST_F(ConsoleTest, PinsItselfToTheTopLeftCornerOfTheView) {
    console_.Open(background_, GameImages().Font());
    // Centre, then expected corner: 655 - 320 = 335 and 418 - 240 = 178. The half pixel in the
    // last case must survive unrounded.
    const std::pair<sf::Vector2f, sf::Vector2f> cases[] = {
        {{655, 418}, {335, 178}}, {{320, 240}, {0, 0}}, {{688.5f, 416}, {368.5f, 176}}};
    for (const auto& [centre, corner] : cases) {
        CentreView(centre.x, centre.y);
        // The move happens in Update; key 120 leaves the line as it is.
        console_.Update(camera_, 120);
        EXPECT_EQ(console_.Background().getPosition(), corner);
        EXPECT_EQ(console_.Text().getPosition(), corner + sf::Vector2f(10, 0));
    }
}

}  // namespace
