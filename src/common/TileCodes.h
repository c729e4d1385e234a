#pragma once

#include <cstdint>

namespace ostrelvale {

// Codes of the level grid, one signed byte per TileSize x TileSize cell.
using TileCode = std::int8_t;

constexpr int TileSize = 16;

constexpr TileCode TileFloor = 0;
constexpr TileCode TileWall = 2;  // the only code a character cannot stand on
constexpr TileCode TileDoorSolo = 91;
constexpr TileCode TileDoorNetwork = 92;
constexpr TileCode TileDoorQuit = 93;
constexpr TileCode TileLeave = 101;

// From the first door up, every code is a door for the scene; from FirstLeaveCode up, a
// "Leaving" cell for the map.
constexpr TileCode FirstExitCode = TileDoorSolo;
constexpr TileCode FirstLeaveCode = 100;

}  // namespace ostrelvale
