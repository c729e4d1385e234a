/*
 * Scripts window events for PlayerWatch and checks its verdict, whether the window closed and how
 * many events stay kept for later frames.
 */
#include <gtest/gtest.h>

#include "scene/PlayerWatch.h"
#include "support/ScriptedEvents.h"

namespace {

using namespace ostrelvale;

using Key = sf::Keyboard;

TEST(PlayerWatch, GivesUpOnACloseRequestOrTheNetworksStopKeyAndKeepsEverything) {
    struct Case {
        const char* name;
        void (*script)(ScriptedEvents&);
        WaitVerdict verdict;
        bool closed;
        // Events still held after the check. A close request is acted on and not kept, so S,
        // close, C leave 2, while the A that gives up is kept with the rest.
        std::size_t kept;
    };
    const Case cases[] = {
        {"nothing", [](ScriptedEvents&) {}, WaitVerdict::KeepWaiting, false, 0},
        {"other keys", [](ScriptedEvents& e) { e.Press(Key::S).Release(Key::C).MouseMove(); },
         WaitVerdict::KeepWaiting, false, 3},
        {"stop key pressed", [](ScriptedEvents& e) { e.Press(Key::Left).Press(Key::A); },
         WaitVerdict::GiveUp, false, 2},
        {"stop key released", [](ScriptedEvents& e) { e.Release(Key::A).Press(Key::S); },
         WaitVerdict::GiveUp, false, 2},
        {"close request", [](ScriptedEvents& e) { e.Press(Key::S).CloseRequest().Press(Key::C); },
         WaitVerdict::GiveUp, true, 2},
    };
    for (const Case& c : cases) {
        ScriptedEvents events;
        c.script(events);
        PlayerWatch watch(events);
        EXPECT_EQ(watch.Check(), c.verdict) << c.name;
        EXPECT_EQ(events.closed, c.closed) << c.name;
        EXPECT_EQ(events.Kept().size(), c.kept) << c.name;
        EXPECT_TRUE(events.pending.empty()) << c.name << ": the window's queue is taken";
    }
}

TEST(PlayerWatch, AClosedWindowWaitsForNothing) {
    ScriptedEvents events;
    // The flag is set with no close request in the queue, so the window's state alone decides. S
    // stays pending because a closed window's queue is not taken.
    events.closed = true;
    events.Press(Key::S);
    EXPECT_EQ(PlayerWatch(events).Check(), WaitVerdict::GiveUp);
    EXPECT_EQ(events.pending.size(), 1u);
}

}  // namespace
