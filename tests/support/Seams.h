#pragma once

#include <cstdint>

#include "map/TileMap.h"

// The tests' seams into the map, which the game never writes once it is built: single cells
// laid by hand, and the cell the camera's Follow last stood on.
namespace ostrelvale {

class TileMapSeam {
public:
    // Cells outside the grid are not written.
    static void SetTile(TileMap& map, std::int8_t row, std::int8_t column, TileCode code) {
        Write(map, map.CellIndex(row, column), code);
    }
    static void SetTileAt(TileMap& map, float x, float y, TileCode code) {
        Write(map, map.CellAt(x, y), code);
    }
    static TileCode CurrentTile(const TileMap& map) { return map.currentTile_; }

private:
    static void Write(TileMap& map, std::ptrdiff_t index, TileCode code) {
        if (index >= 0) map.grid_[index] = code;
    }
};

}  // namespace ostrelvale
