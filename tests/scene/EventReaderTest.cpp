#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "character/Character.h"
#include "common/GameKeys.h"
#include "common/KeyCodes.h"
#include "map/TileMap.h"
#include "scene/EventReader.h"
#include "scene/InputSettings.h"
#include "scene/LibraryKeys.h"
#include "support/ScriptedEvents.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

using Key = sf::Keyboard;

// One frame's polling, as the scene does it.
std::int32_t Frame(EventReader& reader, ScriptedEvents& events) {
    // The calls go in the scene's order: a close request first, then the window's key, then the
    // walking keys. KeyValue is read last, when all three have had their turn.
    reader.PollClose(events);
    reader.PollKey(events);
    reader.PollWalkKeys();
    return reader.KeyValue();
}

// The keys held down on the whole keyboard, as the test scripts them.
struct HeldKeys {
    std::set<sf::Keyboard::Key> down;
    // Counts the questions put to the keyboard, so that a test can prove there were none.
    int looks = 0;

    // The settings refer back to this object, which must therefore outlive each reader made from
    // them and stay where it is. Later changes to the held keys are seen at the reader's next
    // look.
    InputSettings Reading(const char* walkKeys) {
        return {WalkKeys::Named(walkKeys), [this](sf::Keyboard::Key key) {
                    ++looks;
                    return down.count(key) > 0;
                }};
    }
};

TEST(KeyCodes, TranslateTheWindowLibraryKeys) {
    const std::pair<sf::Keyboard::Key, std::int32_t> cases[] = {
        {Key::A, 97},      {Key::C, 99},     {Key::S, 115},     {Key::X, 120},
        {Key::Z, 122},     {Key::Num0, 48},  {Key::Num9, 57},   {Key::Escape, 256},
        {Key::Space, 277}, {Key::Left, 291}, {Key::Right, 292}, {Key::Up, 293},
        {Key::Down, 294},  {Key::F11, 315},  {Key::Pause, 320}, {Key::Unknown, 0},
    };
    for (const auto& [key, code] : cases) {
        EXPECT_EQ(LibraryKeys::CodeOf(key), code) << "key " << key;
        // Unknown has no code of its own, so the way back from 0 is checked with the other unused
        // codes below.
        if (code == 0) continue;
        EXPECT_EQ(LibraryKeys::KeyOf(code), key) << "code " << code;
    }
    // Apart from 0, these are the neighbours of used codes: 96 lies before A (97), 123 after Z
    // (122), 255 before Escape (256) and 321 after Pause (320).
    for (const std::int32_t nothing : {0, 96, 123, 255, 321})
        EXPECT_EQ(LibraryKeys::KeyOf(nothing), Key::Unknown) << "code " << nothing;
}

TEST(EventReader, StartsWithAValueNoConsumerKnows) {
    EventReader reader;
    ScriptedEvents events;
    EXPECT_EQ(Frame(reader, events), 0);
}

TEST(EventReader, KeepsTheLastKeyEventAcrossQuietFramesAndMouseEvents) {
    EventReader reader;
    ScriptedEvents events;
    // The mouse events behind the press are taken in the same frame and must not disturb its
    // value.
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
    // Both events belong to one key, so they share a frame and the later one gives the value.
    events.Press(Key::Up).Release(Key::Up);
    EXPECT_EQ(Frame(reader, events), -293);
}

TEST(EventReader, TakesAtMostTwoKeyEventsPerFrame) {
    EventReader reader;
    ScriptedEvents events;
    // The first two events use up the frame and leave the release, -291; the third press waits and
    // gives 291 in the next frame.
    events.Press(Key::Left).Release(Key::Left).Press(Key::Left);
    EXPECT_EQ(Frame(reader, events), -291);
    EXPECT_EQ(events.Waiting(), 1u);
    EXPECT_EQ(Frame(reader, events), 291);
}

// The hero driven by the real reader: an arrow's event is never hidden by another key's in
// the same frame, so the hero walks while its arrow is down and stands once it is up.
class KeysOfOneFrame : public ::testing::Test {
protected:
    // The move state is shared by all characters of the program, so what an earlier test left
    // there has to be cleared.
    void SetUp() override { CurrentMoveState = 0; }

    // The map is loaded from this picture while the fixture is being built, so the picture has to
    // be declared above it.
    sf::Texture picture_ = BlankPicture(640, 480);
    sf::Texture sheet_ = BlankPicture(192, 128);
    std::unique_ptr<TileMap> map_ = TileMap::Load(picture_, NoLayout, 320, 240);
};

// Two events of the same key may share a frame, but an event of another key waits for the next
// one. Otherwise the press of X in the first case would hide the release of Right, and the hero
// would walk on with no arrow down.
TEST_F(KeysOfOneFrame, EachKeysEventDecidesAFrameOfItsOwn) {
    struct Case {
        const char* name;
        void (*before)(ScriptedEvents&);      // in a frame of its own
        void (*frame)(ScriptedEvents&);       // pending together at the start of one frame
        // The number of values is also the number of frames run, so a repeated last value checks a
        // quiet frame.
        std::vector<std::int32_t> keyInputs;  // of that frame and the following ones
        MoveState after;
    };
    // Lambdas without captures turn into the plain function pointers that the table holds.
    const auto walkRight = [](ScriptedEvents& e) { e.Press(Key::Right); };
    const auto holdX = [](ScriptedEvents& e) { e.Press(Key::X); };
    const Case cases[] = {
        {"Right let go as X is pressed",
         walkRight,
         [](ScriptedEvents& e) { e.Release(Key::Right).Press(Key::X); },
         {-292, 120, 120},
         StandRight},
        {"Right let go as S is pressed",
         walkRight,
         [](ScriptedEvents& e) { e.Release(Key::Right).Press(Key::S); },
         {-292, 115},
         StandRight},
        {"Right pressed as X is let go",
         holdX,
         [](ScriptedEvents& e) { e.Press(Key::Right).Release(Key::X); },
         {292, -120, -120},
         WalkRight},
        {"Up pressed as Right is let go",
         walkRight,
         [](ScriptedEvents& e) { e.Press(Key::Up).Release(Key::Right); },
         {293, -292},
         WalkUp},
        {"Right let go as Up is pressed",
         walkRight,
         [](ScriptedEvents& e) { e.Release(Key::Right).Press(Key::Up); },
         {-292, 293},
         WalkUp},
        {"Right let go, then X tapped",
         walkRight,
         [](ScriptedEvents& e) { e.Release(Key::Right).Press(Key::X).Release(Key::X); },
         {-292, -120},
         StandRight},
        {"Right let go behind mouse events, then X pressed",
         walkRight,
         [](ScriptedEvents& e) { e.MouseMove().Release(Key::Right).MouseMove().Press(Key::X); },
         {-292, 120},
         StandRight},
        {"X and S pressed as Right is let go",
         walkRight,
         [](ScriptedEvents& e) { e.Press(Key::X).Press(Key::S).Release(Key::Right); },
         {120, 115, -292},
         StandRight},
        {"Right tapped while walking right, then X pressed",
         walkRight,
         [](ScriptedEvents& e) {
             // The first release and press share a frame and leave 292, the second release gives
             // -292 in a frame of its own, and X follows with 120.
             e.Release(Key::Right).Press(Key::Right).Release(Key::Right).Press(Key::X);
         },
         {292, -292, 120},
         StandRight},
    };
    for (const Case& c : cases) {
        // Every case starts with a new hero and a new reader, but the shared move state has to be
        // reset by hand.
        CurrentMoveState = 0;
        Character hero(sheet_, 32, 4, {320, 240});
        EventReader reader;
        ScriptedEvents events;
        c.before(events);
        // The preparing event gets a whole frame first, so the hero already walks, or X is already
        // down, when the events under test arrive.
        hero.Control(*map_, Frame(reader, events));
        c.frame(events);
        for (std::size_t i = 0; i < c.keyInputs.size(); ++i) {
            const std::int32_t keyInput = Frame(reader, events);
            EXPECT_EQ(keyInput, c.keyInputs[i]) << c.name << ", frame " << i;
            hero.Control(*map_, keyInput);
        }
        // The expected values must account for all events; one still waiting would mean that a
        // frame is missing from the list.
        EXPECT_EQ(events.Waiting(), 0u) << c.name;
        EXPECT_EQ(CurrentMoveState, c.after) << c.name;
    }
}

TEST(EventReader, CloseRequestIsTakenWhereThePollingReachesIt) {
    struct Case {
        const char* name;
        void (*script)(ScriptedEvents&);
        bool closedInFirstFrame;
        std::int32_t keyInput;  // of the first frame
    };
    // A request is reached in the first frame unless two key events lie ahead of it. Two events of
    // one key use up the frame; with Down and X ahead, X has to wait, and the request waits behind
    // it.
    const Case cases[] = {
        {"alone", [](ScriptedEvents& e) { e.CloseRequest(); }, true, 0},
        {"behind one key", [](ScriptedEvents& e) { e.Press(Key::Down).CloseRequest(); }, true, 294},
        {"behind mouse events", [](ScriptedEvents& e) { e.MouseMove().MouseMove().CloseRequest(); },
         true, 0},
        {"behind two keys",
         [](ScriptedEvents& e) { e.Press(Key::Down).Release(Key::Down).CloseRequest(); }, false,
         -294},
        {"ahead of a key", [](ScriptedEvents& e) { e.CloseRequest().Press(Key::Down); }, true, 294},
        {"behind the keys of two keys",
         [](ScriptedEvents& e) { e.Press(Key::Down).Press(Key::X).CloseRequest(); }, false, 294},
        {"between the keys of two keys",
         [](ScriptedEvents& e) { e.Press(Key::Down).CloseRequest().Press(Key::X); }, true, 294},
    };
    for (const Case& c : cases) {
        EventReader reader;
        ScriptedEvents events;
        c.script(events);
        EXPECT_EQ(Frame(reader, events), c.keyInput) << c.name;
        EXPECT_EQ(events.closed, c.closedInFirstFrame) << c.name;
        // A second frame is enough to reach a request that was left waiting in the first one.
        Frame(reader, events);
        EXPECT_TRUE(events.closed) << c.name;
    }
}

TEST(EventReader, WithoutWalkKeysOfItsOwnNeverLooksAtTheKeyboard) {
    HeldKeys held;
    // Right is held down throughout, yet 292 must never turn up, because this reader has no
    // walking keys to ask about.
    held.down = {Key::Right};
    InputSettings input = held.Reading("arrows");
    input.walkKeys = nullptr;
    EventReader reader(input);
    ScriptedEvents events;
    events.Press(Key::J).Press(Key::Left);
    // J gives its letter's code, 97 + 9 = 106, and Left waits for the next frame as an event of
    // another key.
    EXPECT_EQ(Frame(reader, events), 106);
    EXPECT_EQ(Frame(reader, events), 291);
    EXPECT_EQ(Frame(reader, events), 291);
    EXPECT_EQ(held.looks, 0);
}

TEST(EventReaderWalkKeys, TheWindowGivesOnlyTheConnectionKeys) {
    HeldKeys held;
    EventReader reader(held.Reading("arrows"));
    ScriptedEvents events;
    // These are five events of four keys, more than a reader without walking keys would take in
    // one frame. All of them go at once, even the arrow, whose state comes from the keyboard
    // instead.
    events.Press(Key::J).Press(Key::Right).Press(Key::I).Release(Key::Right).Press(Key::X);
    EXPECT_EQ(Frame(reader, events), 0);
    EXPECT_TRUE(events.pending.empty()) << "every other key is taken and dropped";
    const std::pair<Key::Key, std::int32_t> keys[] = {
        {Key::S, KeyS}, {Key::C, KeyC}, {Key::A, KeyA}};
    for (const auto& [key, code] : keys) {
        events.Press(key);
        EXPECT_EQ(Frame(reader, events), code);
        // The L behind the release is dropped and must not replace the release as the frame's
        // value.
        events.Release(key).Press(Key::L);
        EXPECT_EQ(Frame(reader, events), -code);
    }
}

// Whatever the set, the value is the arrow's: with ijkl, holding J gives 291 and letting it go
// gives -291, so the hero needs to know only one set of codes.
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
            // No window event is scripted; the reader finds the press and the release by comparing
            // what is held now with what was held at its last look.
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
    // The steps build on each other, because changes still owed carry over. In the ninth step Left
    // is up and Down is held, but only -KeyLeft is given; in the tenth Down is already up again,
    // and its press still comes before its release.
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

// The door step: one Scene's reader ends and the next level's begins with the same keyboard.
// A walking key let go in between, before or after the new reader is made, is a release in
// the new level's first frame.
TEST(EventReaderWalkKeys, ANewReaderGoesOnFromTheKeyboardAsTheLastOneSawIt) {
    // The key goes up either before the new reader is made or after it, and the result has to be
    // the same.
    for (const bool releasedBeforeTheNewReader : {true, false}) {
        HeldKeys held;
        const InputSettings input = held.Reading("arrows");
        ScriptedEvents events;
        // A pointer lets the test end the first reader at a chosen point, before the second one
        // exists.
        auto start = std::make_unique<EventReader>(input);
        held.down = {Key::Right};
        EXPECT_EQ(Frame(*start, events), KeyRight);
        start.reset();
        // In the other round the key is still down while the new reader is made, and the next
        // clear lets it go.
        if (releasedBeforeTheNewReader) held.down.clear();
        EventReader home(input);
        held.down.clear();
        // The new reader has seen no press itself, so the release can only come from what was
        // known of the keyboard before it.
        EXPECT_EQ(Frame(home, events), -KeyRight) << releasedBeforeTheNewReader;
        EXPECT_EQ(Frame(home, events), -KeyRight) << releasedBeforeTheNewReader;
    }
}

// A change the last reader had not given yet comes first; a key still held is no new press.
TEST(EventReaderWalkKeys, ANewReaderTakesWhatTheLastOneLeft) {
    HeldKeys held;
    const InputSettings input = held.Reading("arrows");
    ScriptedEvents events;
    held.down = {Key::Down};
    {
        EventReader start(input);
        EXPECT_EQ(Frame(start, events), KeyDown);
        // The key goes up in the same frame as the window's S; S takes the frame, and the release
        // is still owed when the first reader ends.
        held.down.clear();
        events.Press(Key::S);
        EXPECT_EQ(Frame(start, events), KeyS) << "the window's S goes first";
    }
    EventReader home(input);
    EXPECT_EQ(Frame(home, events), -KeyDown);
    held.down = {Key::Left};
    EXPECT_EQ(Frame(home, events), KeyLeft);
    // Left is still held and its press has been given already, so the new reader starts at 0
    // instead of reporting it again.
    EventReader next(input);
    EXPECT_EQ(Frame(next, events), 0);
    held.down.clear();
    EXPECT_EQ(Frame(next, events), -KeyLeft);
}

// While a frame is held by the connection: a close request or A (pressed or released) asks to
// end the wait; every event stays for the frames that follow.
TEST(EventReaderWhileHeld, AsksToStopOnACloseRequestOrAAndKeepsEverything) {
    struct Case {
        const char* name;
        void (*script)(ScriptedEvents&);
        bool stop;
        bool closed;
        std::size_t kept;
    };
    // The close request is the one event that is used up: of three events in the last case two are
    // kept. An A that ends the wait is kept as well, so a later frame still receives it.
    const Case cases[] = {
        {"nothing", [](ScriptedEvents&) {}, false, false, 0},
        {"other keys", [](ScriptedEvents& e) { e.Press(Key::S).Release(Key::C).MouseMove(); },
         false, false, 3},
        {"A pressed", [](ScriptedEvents& e) { e.Press(Key::Left).Press(Key::A); }, true, false, 2},
        {"A released", [](ScriptedEvents& e) { e.Release(Key::A).Press(Key::S); }, true, false, 2},
        {"close request", [](ScriptedEvents& e) { e.Press(Key::S).CloseRequest().Press(Key::C); },
         true, true, 2},
    };
    for (const Case& c : cases) {
        ScriptedEvents events;
        c.script(events);
        // The question needs no reader, so the key value of the frame being held cannot change
        // through it.
        EXPECT_EQ(EventReader::AsksToStop(events), c.stop) << c.name;
        EXPECT_EQ(events.closed, c.closed) << c.name;
        EXPECT_EQ(events.Kept().size(), c.kept) << c.name;
        EXPECT_TRUE(events.pending.empty()) << c.name << ": the window's queue is taken";
    }
}

TEST(EventReaderWhileHeld, AClosedWindowWaitsForNothing) {
    ScriptedEvents events;
    // With the window closed already the answer is yes at once, and the waiting S is left in the
    // queue untouched.
    events.closed = true;
    events.Press(Key::S);
    EXPECT_TRUE(EventReader::AsksToStop(events));
    EXPECT_EQ(events.pending.size(), 1u);
}

// For internet play Ctrl+C and Ctrl+V are the window's commands, never C and V; a plain copy
// takes Ctrl+C as the C it is.
TEST(EventReaderCommands, CtrlCAndCtrlVAreCommandsOnlyForInternetPlay) {
    InputSettings internet;
    internet.windowCommands = true;
    EventReader forInternet(internet), plain;
    ScriptedEvents events;
    events.Control(Key::C);
    EXPECT_EQ(Frame(forInternet, events), 0);
    EXPECT_TRUE(events.pending.empty()) << "its press and release both taken";
    EXPECT_TRUE(forInternet.TakeTyping().copy);
    EXPECT_FALSE(forInternet.TakeTyping().copy) << "taken once";
    // Ctrl+V pastes into the address field alone, in its place among the typed keys.
    events.Control(Key::V);
    EXPECT_EQ(Frame(forInternet, events), 0);
    EXPECT_EQ(forInternet.TakeTyping().keys, "");
    forInternet.SetTyping(true);
    events.Type(Key::Num1, '1').Control(Key::V).Type(Key::Num2, '2');
    Frame(forInternet, events);
    EXPECT_EQ(forInternet.TakeTyping().keys, std::string("1") + EventReader::Typing::Paste + "2");
    events.pending.clear();
    events.Control(Key::C);
    EXPECT_EQ(Frame(plain, events), -KeyC);
    EXPECT_FALSE(plain.TakeTyping().copy);
}

// While an address is typed, the keys of text are text: S, C and A are no keys of the game,
// the arrows still walk, and Enter, Backspace and Escape are the field's.
TEST(EventReaderCommands, WhileTypingLettersAreTextAndTheArrowsStillWalk) {
    EventReader reader;
    ScriptedEvents events;
    reader.SetTyping(true);
    events.Type(Key::S, 's').Type(Key::C, 'c').Type(Key::A, 'a').Type(Key::Num1, '1');
    events.Type(Key::Period, '.').Type(Key::Hyphen, '-').Type(Key::Semicolon, ':');
    events.Type(Key::Slash, '/').Type(Key::Space, ' ').Text(0xe9);
    events.Press(Key::Right);
    EXPECT_EQ(Frame(reader, events), KeyRight);
    EXPECT_EQ(reader.TakeTyping().keys, "sca1.-:");
    using Typing = EventReader::Typing;
    events.Press(Key::Backspace).Type(Key::B, 'b').Press(Key::Enter).Press(Key::Escape);
    EXPECT_EQ(Frame(reader, events), KeyRight);
    const std::string inOrder{Typing::Erase, 'b', Typing::Enter, Typing::Empty};
    EXPECT_EQ(reader.TakeTyping().keys, inOrder) << "in the order pressed";
    reader.SetTyping(false);
    events.Press(Key::S);
    EXPECT_EQ(Frame(reader, events), KeyS) << "no longer typing, S is the game's again";
}

// While a wait holds the frame, Ctrl+C pressed meanwhile copies the invite and leaves nothing
// behind for the frames that follow; the other keys stay kept.
TEST(EventReaderCommands, CtrlCDuringAWaitIsTakenOutOfTheKeptEvents) {
    InputSettings internet;
    internet.windowCommands = true;
    const EventReader reader(internet);
    ScriptedEvents events;
    events.Control(Key::C).Press(Key::Left);
    ASSERT_FALSE(EventReader::AsksToStop(events));
    EXPECT_TRUE(reader.CopyAsked(events));
    ASSERT_EQ(events.Kept().size(), 1u);
    EXPECT_EQ(events.Kept().front().key.code, Key::Left);
    EXPECT_FALSE(reader.CopyAsked(events));
}

}  // namespace
