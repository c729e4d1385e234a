#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/KeyCodes.h"

namespace ostrelvale {

// A key the game acts on: its code, its name as the player reads it and what it does.
struct GameKey {
    std::int32_t code;
    std::string_view name;
    std::string_view does;
};

// A set of four keys that one player walks with, when two players share one keyboard and each
// copy reads its own set (--keys). Each key stands for the arrow of its direction.
struct WalkKeys {
    std::string_view name;         // as given on the command line
    std::string_view description;  // for the help
    std::int32_t up, left, down, right;

    // The set of that name; null when there is none.
    static const WalkKeys* Named(std::string_view name);
};

// Every key the game acts on, in one table: the event reader, the connection, the console, the
// status line, the screen and the help read them here, so that a key is changed in one place.
struct GameKeys {
    static constexpr GameKey Serve{KeyS, "S", "wait for the other copy as the server"};
    static constexpr GameKey Join{KeyC, "C", "connect to the other copy as the client"};
    static constexpr GameKey Stop{KeyA, "A", "stop the connection, or a wait for one"};
    static constexpr GameKey FullScreen{KeyF11, "F11", "switch between window and full screen"};
    // With the control key, for internet play: the waiting host's invite, and the other
    // player's invite or address in the window that asks for it.
    static constexpr GameKey CopyInvite{KeyC, "Ctrl+C", "copy the invite for the other player"};
    static constexpr GameKey Paste{KeyV, "Ctrl+V", "paste the other player's invite or address"};
    // The keys of the field that asks for an address.
    static constexpr GameKey Enter{KeyEnter, "Enter", "join the address"};
    static constexpr GameKey Erase{KeyBackspace, "Backspace", "take back the last character"};
    static constexpr GameKey Empty{KeyEscape, "Escape", "empty the address"};
    // The four keys of the first walking set, as the help names them; no one code of its own.
    static constexpr GameKey Walk{0, "arrow keys", "walk"};
    // The connection's keys: the window gives them to every copy, also to one that walks with
    // keys of its own.
    static constexpr std::array<GameKey, 3> Connection{Serve, Join, Stop};
    // The walking sets, in the order the help lists them. Without --keys a copy walks with the
    // first, from its window's events.
    static constexpr std::array<WalkKeys, 2> WalkSets{{
        {"arrows", "the arrow keys", KeyUp, KeyLeft, KeyDown, KeyRight},
        {"ijkl", "I, J, K, L for up, left, down, right", 'i', 'j', 'k', 'l'},
    }};
};

inline const WalkKeys* WalkKeys::Named(std::string_view name) {
    for (const WalkKeys& keys : GameKeys::WalkSets)
        if (name == keys.name) return &keys;
    return nullptr;
}

}  // namespace ostrelvale
