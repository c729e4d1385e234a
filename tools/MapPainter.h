#pragma once

#include <cstdint>

#include "PixelCanvas.h"
#include "map/LevelLayout.h"
#include "map/Levels.h"

namespace ostrelvale {

// Paints a level picture cell by cell from the layout the game itself walks on, so what the
// player sees and where the walls really are can never drift apart.
class MapPainter {
public:
    // columns x rows cells of TileSize pixels; cells beyond the layout are floor.
    MapPainter(const LevelLayout& layout, int columns, int rows, FloorStyle style,
               std::uint64_t seed);

    PixelCanvas Paint() const;

private:
    TileCode Code(int row, int column) const;
    // Beyond the top and the sides a wall carries on, so border walls get no seam; below the
    // picture there is ground, so a bottom wall shows its brick face.
    bool IsWall(int row, int column) const;
    bool CastsShadow(int row, int column) const;  // only walls inside the picture

    void PaintFloor(PixelCanvas& canvas) const;
    void PaintGrass(PixelCanvas& canvas, int x, int y) const;
    void PaintPlank(PixelCanvas& canvas, int x, int y) const;
    void PaintShadows(PixelCanvas& canvas, int row, int column) const;
    void PaintWall(PixelCanvas& canvas, int row, int column) const;
    void PaintDoor(PixelCanvas& canvas, int row, int firstColumn, int length, TileCode code) const;
    void PaintDoorFrame(PixelCanvas& canvas, int x0, int y0, int width, bool glowing) const;
    void PaintWoodenLeaves(PixelCanvas& canvas, int x0, int y0, int width, bool painted) const;
    void PaintPortal(PixelCanvas& canvas, int x0, int y0, int width) const;
    void PaintLeave(PixelCanvas& canvas, int row, int column) const;

    const LevelLayout& layout_;
    int columns_;
    int rows_;
    FloorStyle style_;
    std::uint64_t seed_;
};

}  // namespace ostrelvale
