#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Sleep.hpp>

#include "common/KeyCodes.h"
#include "scene/EventReader.h"
#include "scene/PlayerWatch.h"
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

// Asks as a wait does, until the wait is given up or a second has passed: the window takes a
// moment to receive what was sent to it.
WaitVerdict CheckUntilGivenUp(PlayerWatch& watch) {
    for (int look = 0; look < 20; ++look) {
        if (watch.Check() == WaitVerdict::GiveUp) return WaitVerdict::GiveUp;
        sf::sleep(sf::milliseconds(50));
    }
    return WaitVerdict::KeepWaiting;
}

// What a network wait hears from the real window: a close request closes it and ends the wait,
// A ends the wait too; every key, A included, is still read by the following frames.
TEST(WindowEvents, NetworkWaitHearsTheWindow) {
    sf::RenderWindow window(sf::VideoMode(64, 64), "Ostrelvale wait");
    sf::Event ignored;
    while (window.pollEvent(ignored)) {
    }
    WindowEvents events(window);
    PlayerWatch watch(events);
    EventReader reader;

    ASSERT_TRUE(SendKeyPress(window.getSystemHandle(), "Right"));
    EXPECT_EQ(watch.Check(), WaitVerdict::KeepWaiting);
    ASSERT_TRUE(SendKeyPress(window.getSystemHandle(), "a"));
    EXPECT_EQ(CheckUntilGivenUp(watch), WaitVerdict::GiveUp);
    EXPECT_TRUE(window.isOpen());
    reader.PollKey(events);
    EXPECT_EQ(reader.KeyValue(), KeyRight);
    reader.PollKey(events);
    EXPECT_EQ(reader.KeyValue(), KeyA);

    ASSERT_TRUE(SendCloseThenRight(window.getSystemHandle()));
    EXPECT_EQ(CheckUntilGivenUp(watch), WaitVerdict::GiveUp);
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(watch.Check(), WaitVerdict::GiveUp) << "a closed window waits for nothing";
    reader.PollKey(events);
    EXPECT_EQ(reader.KeyValue(), KeyRight);
}

}  // namespace
