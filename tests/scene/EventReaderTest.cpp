#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "common/KeyCodes.h"
#include "scene/EventReader.h"
#include "scene/InputSettings.h"
#include "scene/WalkKeys.h"
#include "support/ScriptedEvents.h"

namespace {

using namespace ostrelvale;

using Key = sf::Keyboard;

// One frame's polling, as the scene does it.
std::int32_t Frame(EventReader& reader, ScriptedEvents& events) {
    reader.PollClose(events);
    reader.PollKey(events);
    reader.PollWalkKeys();
    return reader.KeyValue();
}

// The keys held down on the whole keyboard, as the test scripts them.
struct HeldKeys {
    std::set<sf::Keyboard::Key> down;
    int looks = 0;

    InputSettings Reading(const char* walkKeys) {
        return {WalkKeys::Named(walkKeys), [this](sf::Keyboard::Key key) {
                    ++looks;
                    return down.count(key) > 0;
                }};
    }
};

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

TEST(EventReader, WithoutWalkKeysOfItsOwnNeverLooksAtTheKeyboard) {
    HeldKeys held;
    held.down = {Key::Right};
    InputSettings input = held.Reading("arrows");
    input.walkKeys = nullptr;
    EventReader reader(input);
    ScriptedEvents events;
    events.Press(Key::J).Press(Key::Left);
    EXPECT_EQ(Frame(reader, events), 291);
    EXPECT_EQ(Frame(reader, events), 291);
    EXPECT_EQ(held.looks, 0);
}

TEST(EventReaderWalkKeys, TheWindowGivesOnlyTheConnectionKeys) {
    HeldKeys held;
    EventReader reader(held.Reading("arrows"));
    ScriptedEvents events;
    events.Press(Key::J).Press(Key::Right).Press(Key::I).Release(Key::Right).Press(Key::X);
    EXPECT_EQ(Frame(reader, events), 0);
    EXPECT_TRUE(events.pending.empty()) << "every other key is taken and dropped";
    const std::pair<Key::Key, std::int32_t> keys[] = {
        {Key::S, KeyS}, {Key::C, KeyC}, {Key::A, KeyA}};
    for (const auto& [key, code] : keys) {
        events.Press(key);
        EXPECT_EQ(Frame(reader, events), code);
        events.Release(key).Press(Key::L);
        EXPECT_EQ(Frame(reader, events), -code);
    }
}

TEST(EventReaderWalkKeys, EachSetWalksWithTheArrowsCodes) {
    struct Case {
        const char* set;
        Key::Key up, left, down, right;
    };
    const Case cases[] = {
        {"arrows", Key::Up, Key::Left, Key::Down, Key::Right},
        {"ijkl", Key::I, Key::J, Key::K, Key::L},
    };
    for (const Case& c : cases) {
        HeldKeys held;
        EventReader reader(held.Reading(c.set));
        ScriptedEvents events;
        const std::pair<Key::Key, std::int32_t> walks[] = {
            {c.up, KeyUp}, {c.left, KeyLeft}, {c.down, KeyDown}, {c.right, KeyRight}};
        for (const auto& [key, code] : walks) {
            held.down = {key};
            EXPECT_EQ(Frame(reader, events), code) << c.set << ' ' << key;
            held.down.clear();
            EXPECT_EQ(Frame(reader, events), -code) << c.set << ' ' << key;
        }
    }
}

// Frame by frame: the keys held down when the frame looks, what the window has pending, and
// the frame's KeyInput.
TEST(EventReaderWalkKeys, NoChangeIsLostToAnotherKeyOrToAnotherChange) {
    struct Step {
        std::set<Key::Key> down;
        void (*window)(ScriptedEvents&);
        std::int32_t keyInput;
    };
    const auto none = [](ScriptedEvents&) {};
    const Step steps[] = {
        {{Key::Right}, none, KeyRight},
        {{Key::Right}, [](ScriptedEvents& e) { e.Press(Key::J).Release(Key::J); }, KeyRight},
        // Released while the other player types into this window: still the frame's key.
        {{}, [](ScriptedEvents& e) { e.Press(Key::K).Release(Key::K).Press(Key::J); }, -KeyRight},
        {{}, none, -KeyRight},
        // The window's S goes first; the press waits for the next frame.
        {{Key::Up}, [](ScriptedEvents& e) { e.Press(Key::S); }, KeyS},
        {{Key::Up}, none, KeyUp},
        // From one key to another between two looks: the release, then the press.
        {{Key::Left}, none, -KeyUp},
        {{Key::Left}, none, KeyLeft},
        // Held for one look only: pressed, then released.
        {{Key::Down}, none, -KeyLeft},
        {{}, none, KeyDown},
        {{}, none, -KeyDown},
        {{}, none, -KeyDown},
    };
    HeldKeys held;
    EventReader reader(held.Reading("arrows"));
    ScriptedEvents events;
    int frame = 0;
    for (const Step& step : steps) {
        held.down = step.down;
        step.window(events);
        EXPECT_EQ(Frame(reader, events), step.keyInput) << "frame " << frame;
        ++frame;
    }
}

}  // namespace
