#pragma once

#include <SFML/Window/Keyboard.hpp>
#include <cstdint>

// The game's key codes: letters and digits by their lowercase ASCII code, every other key from
// 256 upward in the window library's order (Escape 256, Space 277, Left 291 ... Down 294).
constexpr std::int32_t KeyA = 'a';
constexpr std::int32_t KeyC = 'c';
constexpr std::int32_t KeyS = 's';
constexpr std::int32_t KeyEscape = 256;
constexpr std::int32_t KeySpace = 277;
constexpr std::int32_t KeyLeft = 291;
constexpr std::int32_t KeyRight = 292;
constexpr std::int32_t KeyUp = 293;
constexpr std::int32_t KeyDown = 294;

// 0 for keys the window library cannot identify: no consumer reacts to it.
std::int32_t KeyCodeOf(sf::Keyboard::Key key);
