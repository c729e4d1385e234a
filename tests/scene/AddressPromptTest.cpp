/*
 * Drives the address field frame by frame, without a window: Hear takes the keys and the pasted
 * text, Says and Text show what the player would see, and Take yields the target once there is one
 * to join. Numeric addresses are settled in the frame of their Enter. A host name needs a lookup
 * that runs beside the frames, so there Take is asked again until the answer is in.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "scene/AddressPrompt.h"

namespace {

using namespace ostrelvale;

using T = EventReader::Typing;

// Keys typed in one frame, in order.
T Typed(const std::string& keys) {
    // Enter, Erase, Empty and Paste are characters in the same string as the letters, so one frame
    // can mix them and their order is kept.
    T typing;
    typing.keys = keys;
    return typing;
}
T Pressed(char key) {
    return Typed(std::string(1, key));
}

// What the player does, frame after frame, and what the field then says and holds.
struct Step {
    // The notice and the text are compared after Hear but before Take, so a good address still
    // shows AskAddress in the frame of its Enter.
    EventReader::Typing typing;
    std::string pasted;
    Notice says;
    std::string text;
};

TEST(AddressPrompt, TypedOrPastedTheAddressIsReadAtEnterAndMendedWhenWrong) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::optional<std::string> joins;  // address:port, none while it still asks
    };
    const Case cases[] = {
        {"typed",
         {{Typed("11.45.67.1"), "", Notice::AskAddress, "11.45.67.1"},
          {Pressed(T::Enter), "", Notice::AskAddress, "11.45.67.1"}},
         "11.45.67.1:4567"},
        {"typed with a port",
         {{Typed("11.45.67.1:5000"), "", Notice::AskAddress, "11.45.67.1:5000"},
          {Pressed(T::Enter), "", Notice::AskAddress, "11.45.67.1:5000"}},
         "11.45.67.1:5000"},
        {"an invite pasted",
         {{Pressed(T::Paste), "ostrelvale://11.45.67.1:4600/", Notice::AskAddress,
           "11.45.67.1:4600"},
          {Pressed(T::Enter), "", Notice::AskAddress, "11.45.67.1:4600"}},
         "11.45.67.1:4600"},
        {"a bare address pasted, what is no address's left out",
         {{Pressed(T::Paste), " 11.45.67.1\n", Notice::AskAddress, "11.45.67.1"},
          {Pressed(T::Enter), "", Notice::AskAddress, "11.45.67.1"}},
         "11.45.67.1:4567"},
        {"wrong, then mended",
         {{Typed("11.45.67"), "", Notice::AskAddress, "11.45.67"},
          {Pressed(T::Enter), "", Notice::WrongAddress, "11.45.67"},
          {Typed(".1x"), "", Notice::AskAddress, "11.45.67.1x"},
          {Pressed(T::Erase), "", Notice::AskAddress, "11.45.67.1"},
          {Pressed(T::Enter), "", Notice::AskAddress, "11.45.67.1"}},
         "11.45.67.1:4567"},
        {"a port out of range",
         {{Typed("11.45.67.1:65536"), "", Notice::AskAddress, "11.45.67.1:65536"},
          {Pressed(T::Enter), "", Notice::WrongAddress, "11.45.67.1:65536"}},
         std::nullopt},
        {"emptied",
         {{Typed("10.0.0.1"), "", Notice::AskAddress, "10.0.0.1"},
          {Pressed(T::Empty), "", Notice::AskAddress, ""},
          {Pressed(T::Enter), "", Notice::WrongAddress, ""}},
         std::nullopt},
        {"typed, mended and joined in one frame, in order",
         {{Typed(std::string("10.0.0.9") + T::Erase + "1" + T::Enter), "", Notice::AskAddress,
           "10.0.0.1"}},
         "10.0.0.1:4567"},
        {"never longer than an address can be",
         {{Typed(std::string(400, 'a')), "", Notice::AskAddress,
           std::string(AddressPrompt::Longest, 'a')}},
         std::nullopt},
    };
    for (const Case& c : cases) {
        AddressPrompt prompt(4567);
        std::optional<AddressPrompt::Target> target;
        for (const Step& step : c.steps) {
            prompt.Hear(step.typing, step.pasted);
            EXPECT_EQ(prompt.Says(), step.says) << c.name;
            EXPECT_EQ(prompt.Text(), step.text) << c.name;
            // Keeps the first target: once one is taken, later steps cannot replace it.
            if (!target) target = prompt.Take();
        }
        // Must stop the case here, since the lines below read both optionals on the strength of
        // this one comparison.
        ASSERT_EQ(target.has_value(), c.joins.has_value()) << c.name;
        EXPECT_EQ(prompt.Asks(), !c.joins) << c.name;
        if (target) {
            EXPECT_EQ(target->address.toString() + ":" + std::to_string(target->port), *c.joins)
                << c.name;
            // A numeric address brings no name; the lookup test below expects the host name here.
            EXPECT_EQ(target->name, "") << c.name;
        }
    }
}

// A host name is looked up beside the frames: the field says so meanwhile, takes no typing,
// and joins the address found under the name given.
// Typed, or an invite's looked up at once (LookUp): the same lookup.
TEST(AddressPrompt, AHostNameIsLookedUpBesideTheFrames) {
    // Both ways must end in the same state, so the checks after this branch are shared.
    for (const bool typed : {true, false}) {
        AddressPrompt prompt(4600);
        if (typed) {
            prompt.Hear(Typed("localhost"), "");
            prompt.Hear(Pressed(T::Enter), "");
        } else {
            prompt.LookUp("localhost");
        }
        // Take has not been called yet, so no answer can have been collected, however fast the
        // lookup was.
        EXPECT_EQ(prompt.Says(), Notice::LookingUp);
        prompt.Hear(Typed("x"), "");
        EXPECT_EQ(prompt.Text(), "localhost") << "typed into while it looks";
        std::optional<AddressPrompt::Target> target;
        // Waits at most 300 times 10 ms, about three seconds, so a lookup that never answers fails
        // the test and does not hang it.
        for (int frame = 0; frame < 300 && !target; ++frame) {
            target = prompt.Take();
            if (!target) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(target);
        EXPECT_EQ(target->address, sf::IpAddress::LocalHost);
        // The port given to the constructor, as "localhost" names none.
        EXPECT_EQ(target->port, 4600);
        EXPECT_EQ(target->name, "localhost");
        EXPECT_FALSE(prompt.Asks());
    }
}

}  // namespace
