#pragma once

#include <cstdint>

namespace ostrelvale {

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

// How far a walking character moves in one frame, in pixels.
constexpr float StepLength = 4.f;

}  // namespace ostrelvale
