/*
 * Holds the fixed tables of levels and doors and finds their rows by scanning from the front. The
 * pointers handed out lead into those tables, so no caller frees them.
 */
#include "map/Levels.h"

namespace ostrelvale {

const std::array<Level, 2> Levels = {{
    {LevelStart,
     Picture::StartScreen,
     0,
     &StartLayout,
     {320.f, 240.f},
     true,
     FloorStyle::Courtyard,
     0x5EED0001},
    {LevelHome,
     Picture::Home,
     1,
     &HomeLayout,
     {655.f, 418.f},
     false,
     FloorStyle::Planks,
     0x5EED0002},
}};

const std::array<Door, 2> Doors = {{
    {TileDoorSolo, LevelHome, false},
    {TileDoorNetwork, LevelHome, true},
}};

const Level* LevelOf(LevelId id) {
    for (const Level& level : Levels)
        if (level.id == id) return &level;
    return nullptr;
}

// Layout 1 gives the home row; an index such as 2 gives null, on which TileMap::ApplyLayout leaves
// the grid untouched.
const Level* LevelWithLayout(std::int8_t layoutIndex) {
    for (const Level& level : Levels)
        if (level.layoutIndex == layoutIndex) return &level;
    return nullptr;
}

const Door* DoorOf(TileCode code) {
    for (const Door& door : Doors)
        if (door.code == code) return &door;
    return nullptr;
}

}  // namespace ostrelvale
