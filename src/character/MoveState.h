#pragma once

#include <cstdint>

// Movement states of a character; 0 and every other value mean "no state".
using MoveState = std::int32_t;

constexpr MoveState WalkRight = 11;
constexpr MoveState WalkLeft = 12;
constexpr MoveState WalkDown = 13;
constexpr MoveState WalkUp = 14;
constexpr MoveState StandRight = 51;
constexpr MoveState StandLeft = 52;
constexpr MoveState StandDown = 53;
constexpr MoveState StandUp = 54;

// The keyboard's movement state, shared by whichever hero is controlled. It lives for the
// whole run, so a hero walking through a door keeps walking on the next level. Tests set it
// to 0 to start from the program's initial state.
extern MoveState CurrentMoveState;
