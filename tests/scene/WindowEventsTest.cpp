#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Sleep.hpp>

#include "common/KeyCodes.h"
#include "scene/EventReader.h"
#include "scene/WindowEvents.h"
#include "support/x_events.h"

namespace {

using namespace ostrelvale;

TEST(WindowEvents, KeyBehindACloseRequestReachesTheSameFrame) {
    sf::RenderWindow window(sf::VideoMode(64, 64), "Ostrelvale close then key");
    sf::Event ignored;
    while (window.pollEvent(ignored)) {
    }
    ASSERT_TRUE(SendCloseThenRight(window.getSystemHandle()));

    EventReader reader;
    WindowEvents events(window);
    reader.PollClose(events);
    EXPECT_FALSE(window.isOpen()) << "the close request is honoured where it is taken";
    reader.PollKey(events);
    EXPECT_EQ(reader.KeyValue(), KeyRight);
}

// Asks as a held frame does, until the player asks to stop or a second has passed: the window
// takes a moment to receive what was sent to it.
bool AsksToStopWithinASecond(EventQueue& events) {
    for (int look = 0; look < 20; ++look) {
        if (EventReader::AsksToStop(events)) return true;
        sf::sleep(sf::milliseconds(50));
    }
    return false;
}

// What a network wait hears from the real window: a close request closes it and ends the wait,
// A ends the wait too; every key, A included, is still read by the following frames.
TEST(WindowEvents, NetworkWaitHearsTheWindow) {
    sf::RenderWindow window(sf::VideoMode(64, 64), "Ostrelvale wait");
    sf::Event ignored;
    while (window.pollEvent(ignored)) {
    }
    WindowEvents events(window);
    EventReader reader;

    ASSERT_TRUE(SendKeyPress(window.getSystemHandle(), "Right"));
    EXPECT_FALSE(EventReader::AsksToStop(events));
    ASSERT_TRUE(SendKeyPress(window.getSystemHandle(), "a"));
    EXPECT_TRUE(AsksToStopWithinASecond(events));
    EXPECT_TRUE(window.isOpen());
    reader.PollKey(events);
    EXPECT_EQ(reader.KeyValue(), KeyRight);
    reader.PollKey(events);
    EXPECT_EQ(reader.KeyValue(), KeyA);

    ASSERT_TRUE(SendCloseThenRight(window.getSystemHandle()));
    EXPECT_TRUE(AsksToStopWithinASecond(events));
    EXPECT_FALSE(window.isOpen());
    EXPECT_TRUE(EventReader::AsksToStop(events)) << "a closed window waits for nothing";
    reader.PollKey(events);
    EXPECT_EQ(reader.KeyValue(), KeyRight);
}

}  // namespace
