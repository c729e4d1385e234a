#include <gtest/gtest.h>

#include "common/KeyCodes.h"
#include "scene/EventReader.h"
#include "support/ScriptedEvents.h"

namespace {

using namespace ostrelvale;

using Key = sf::Keyboard;

// One frame's polling, as the scene does it.
std::int32_t Frame(EventReader& reader, ScriptedEvents& events) {
    reader.PollClose(events);
    reader.PollKey(events);
    return reader.KeyValue();
}

TEST(KeyCodes, TranslateTheWindowLibraryKeys) {
    const std::pair<sf::Keyboard::Key, std::int32_t> cases[] = {
        {Key::A, 97},      {Key::C, 99},    {Key::S, 115},      {Key::X, 120},     {Key::Z, 122},
        {Key::Num0, 48},   {Key::Num9, 57}, {Key::Escape, 256}, {Key::Space, 277}, {Key::Left, 291},
        {Key::Right, 292}, {Key::Up, 293},  {Key::Down, 294},   {Key::Unknown, 0},
    };
    for (const auto& [key, code] : cases)
        EXPECT_EQ(EventReader::KeyCodeOf(key), code) << "key " << key;
}

TEST(EventReader, StartsWithAValueNoConsumerKnows) {
    EventReader reader;
    ScriptedEvents events;
    EXPECT_EQ(Frame(reader, events), 0);
}

TEST(EventReader, KeepsTheLastKeyEventAcrossQuietFramesAndMouseEvents) {
    EventReader reader;
    ScriptedEvents events;
    events.Press(Key::Right).MouseMove().MouseMove();
    EXPECT_EQ(Frame(reader, events), 292);
    EXPECT_TRUE(events.pending.empty()) << "mouse events ahead of no key are consumed";
    EXPECT_EQ(Frame(reader, events), 292);
    events.MouseMove().Release(Key::Right);
    EXPECT_EQ(Frame(reader, events), -292);
    EXPECT_EQ(Frame(reader, events), -292);
}

TEST(EventReader, PressAndReleaseInOneFrameLeaveTheRelease) {
    EventReader reader;
    ScriptedEvents events;
    events.Press(Key::Up).Release(Key::Up);
    EXPECT_EQ(Frame(reader, events), -293);
}

TEST(EventReader, TakesAtMostTwoKeyEventsPerFrame) {
    EventReader reader;
    ScriptedEvents events;
    events.Press(Key::Left).Press(Key::X).Press(Key::S);
    EXPECT_EQ(Frame(reader, events), 120);
    EXPECT_EQ(events.pending.size(), 1u);
    EXPECT_EQ(Frame(reader, events), 115);
}

TEST(EventReader, CloseRequestIsTakenWhereThePollingReachesIt) {
    struct Case {
        const char* name;
        void (*script)(ScriptedEvents&);
        bool closedInFirstFrame;
        std::int32_t keyInput;  // of the first frame
    };
    const Case cases[] = {
        {"alone", [](ScriptedEvents& e) { e.CloseRequest(); }, true, 0},
        {"behind one key", [](ScriptedEvents& e) { e.Press(Key::Down).CloseRequest(); }, true, 294},
        {"behind mouse events", [](ScriptedEvents& e) { e.MouseMove().MouseMove().CloseRequest(); },
         true, 0},
        {"behind two keys",
         [](ScriptedEvents& e) { e.Press(Key::Down).Release(Key::Down).CloseRequest(); }, false,
         -294},
        {"ahead of a key", [](ScriptedEvents& e) { e.CloseRequest().Press(Key::Down); }, true, 294},
    };
    for (const Case& c : cases) {
        EventReader reader;
        ScriptedEvents events;
        c.script(events);
        EXPECT_EQ(Frame(reader, events), c.keyInput) << c.name;
        EXPECT_EQ(events.closed, c.closedInFirstFrame) << c.name;
        Frame(reader, events);
        EXPECT_TRUE(events.closed) << c.name;
    }
}

}  // namespace
