#pragma once

#include <cstdint>

namespace ostrelvale {

// The game's key codes: letters and digits by their lowercase ASCII code, every other key from
// 256 upward in the window library's order (Escape 256, Space 277, Left 291 ... Down 294).
// A frame's KeyInput is +code for a press and -code for a release.
constexpr std::int32_t KeyA = 'a';
constexpr std::int32_t KeyC = 'c';
constexpr std::int32_t KeyS = 's';
constexpr std::int32_t KeyV = 'v';
constexpr std::int32_t KeyEscape = 256;
constexpr std::int32_t KeySpace = 277;
constexpr std::int32_t KeyEnter = 278;
constexpr std::int32_t KeyBackspace = 279;
constexpr std::int32_t KeyLeft = 291;
constexpr std::int32_t KeyRight = 292;
constexpr std::int32_t KeyUp = 293;
constexpr std::int32_t KeyDown = 294;
constexpr std::int32_t KeyF11 = 315;

// True for a press or a release of the key.
constexpr bool IsKey(std::int32_t keyInput, std::int32_t code) {
    return keyInput == code || keyInput == -code;
}

}  // namespace ostrelvale
