#include <gtest/gtest.h>

#include <SFML/Graphics/RenderWindow.hpp>

#include "common/KeyCodes.h"
#include "scene/EventReader.h"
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

}  // namespace
