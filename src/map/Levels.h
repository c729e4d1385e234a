#pragma once

#include <array>
#include <cstdint>

#include "common/TileCodes.h"
#include "map/LevelLayout.h"
#include "resources/ResourceFiles.h"

namespace ostrelvale {

using LevelId = char;
constexpr LevelId LevelStart = 'e';
constexpr LevelId LevelHome = 'i';

// How the generator paints the walkable ground of a level.
enum class FloorStyle { Courtyard, Planks };

// One level: what the game loads for it, where the hero starts, whether its doors end its
// phase, and how the generator paints its picture. A new map is one row of Levels, a new way
// between maps one row of Doors.
struct Level {
    struct Place {
        float x;
        float y;
    };

    LevelId id;
    Picture picture;
    std::int8_t layoutIndex;  // how the map names its layout when it loads
    const LevelLayout* layout;
    Place start;  // the hero's place, and the camera's centre, when the level loads
    // Whether a door under the hero ends the level's phase: the start screen's do, and lead on
    // as Doors says; the home map's never do, so only closing the window ends its phase.
    bool doorsEndPhase;
    FloorStyle floor;
    std::uint64_t seed;  // of the picture's small details, so every build paints the same
};

// Where a door of a layout leads: the level it opens, with the network console or without.
// A door with no row here ends the game when it ends a phase.
struct Door {
    TileCode code;
    LevelId opens;
    bool console;
};

extern const std::array<Level, 2> Levels;
extern const std::array<Door, 2> Doors;

// The row of a level, of a layout index or of a door code; null when there is none.
const Level* LevelOf(LevelId id);
const Level* LevelWithLayout(std::int8_t layoutIndex);
const Door* DoorOf(TileCode code);

}  // namespace ostrelvale
