#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <cstdint>
#include <memory>
#include <ostream>

#include "common/Ground.h"
#include "common/TileCodes.h"
#include "common/ViewSize.h"

namespace ostrelvale {

// The ground of one level: its picture, the camera the level is drawn through, and the grid of
// tile codes laid over the picture in 16-pixel cells. The map only says where its camera is;
// whoever draws sets it on the target.
class TileMap : public Ground {
public:
    // Pictures larger than this either way are cut to the grid's 8-bit cell counts.
    static constexpr int MaxCells = 127;
    // The camera shows the whole view around its centre.
    static constexpr float HalfViewWidth = ViewWidth / 2.f;
    static constexpr float HalfViewHeight = ViewHeight / 2.f;

    TileMap();

    // Builds the map of a level picture with the start or the home layout; any other index
    // leaves all floor. The camera starts centred on (x, y).
    static std::unique_ptr<TileMap> Load(const sf::Texture& picture, std::int8_t layout, float x,
                                         float y);

    // Moves the camera toward (x, y) where the picture leaves room for a whole view, and
    // writes "Leaving" to trace when (x, y) lies on a leave cell.
    void Follow(float x, float y, std::ostream& trace);
    bool IsWalkable(float x, float y) const override;
    TileCode TileAt(float x, float y) const;
    void Draw(sf::RenderTarget& target) const;
    void ApplyLayout(std::int8_t layout);

    const sf::View& Camera() const { return camera_; }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

private:
    // The tests' seam: they lay single cells by hand and read the cell Follow last stood on.
    friend class TileMapSeam;

    // Flat index of the cell holding a point, or of a row and column; -1 outside the grid.
    std::ptrdiff_t CellAt(float x, float y) const;
    std::ptrdiff_t CellIndex(long row, long column) const;

    sf::Sprite sprite_;
    sf::Vector2f pictureSize_;  // W x H, which bound where the camera may follow
    sf::View camera_;
    TileCode currentTile_ = TileFloor;
    std::unique_ptr<TileCode[]> grid_;
    std::int8_t columns_ = 0;
    std::int8_t rows_ = 0;
};

}  // namespace ostrelvale
