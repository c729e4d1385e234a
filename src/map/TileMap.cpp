#include "map/TileMap.h"

#include <algorithm>

#include "map/Levels.h"

namespace ostrelvale {

namespace {

std::int8_t CellCount(unsigned pixels) {
    return static_cast<std::int8_t>(std::min<unsigned>(pixels / TileSize, TileMap::MaxCells));
}

// Drops the fraction, then the remainder of the division by the tile size, both toward zero.
// Values far outside any map (and NaN) saturate instead of overflowing the conversion.
long CellCoordinate(float v) {
    constexpr float Limit = 1.0e9f;
    if (!(v > -Limit)) return static_cast<long>(-Limit) / TileSize;
    if (!(v < Limit)) return static_cast<long>(Limit) / TileSize;
    return static_cast<long>(v) / TileSize;
}

}  // namespace

TileMap::TileMap() : camera_(sf::FloatRect(0.f, 0.f, 1000.f, 1000.f)) {}

std::unique_ptr<TileMap> TileMap::Load(const sf::Texture& picture, std::int8_t layout, float x,
                                       float y) {
    auto map = std::make_unique<TileMap>();
    map->sprite_.setTexture(picture, true);
    map->camera_.reset(sf::FloatRect(x - HalfViewWidth, y - HalfViewHeight, 2 * HalfViewWidth,
                                     2 * HalfViewHeight));
    map->camera_.setCenter(x, y);

    const sf::Vector2u size = picture.getSize();
    map->pictureSize_ = sf::Vector2f(size);
    map->columns_ = CellCount(size.x);
    map->rows_ = CellCount(size.y);
    const std::size_t cells = static_cast<std::size_t>(map->columns_) * map->rows_;
    map->grid_ = std::make_unique<TileCode[]>(cells);  // value-initialised: all TileFloor
    map->ApplyLayout(layout);
    return map;
}

void TileMap::ApplyLayout(std::int8_t layout) {
    const std::size_t cells = static_cast<std::size_t>(columns_) * rows_;
    if (const Level* level = LevelWithLayout(layout)) level->layout->WriteInto(grid_.get(), cells);
}

std::ptrdiff_t TileMap::CellAt(float x, float y) const {
    return CellIndex(CellCoordinate(y), CellCoordinate(x));
}

std::ptrdiff_t TileMap::CellIndex(long row, long column) const {
    // The grid is one flat array: a column past the end of a row addresses the next row.
    const long index = static_cast<long>(columns_) * row + column;
    return index < 0 || index >= static_cast<long>(columns_) * rows_ ? -1 : index;
}

TileCode TileMap::TileAt(float x, float y) const {
    // Outside the grid reads as wall: not walkable, no door, no "Leaving". A point past the end
    // of a row is still inside the flat grid, in the next row's first cells.
    const std::ptrdiff_t index = CellAt(x, y);
    return index < 0 ? TileWall : grid_[index];
}

bool TileMap::IsWalkable(float x, float y) const {
    return TileAt(x, y) != TileWall;
}

void TileMap::Follow(float x, float y, std::ostream& trace) {
    if (x != camera_.getCenter().x && x >= HalfViewWidth && x <= pictureSize_.x - HalfViewWidth)
        camera_.setCenter(x, camera_.getCenter().y);
    if (y != camera_.getCenter().y && y >= HalfViewHeight && y <= pictureSize_.y - HalfViewHeight)
        camera_.setCenter(camera_.getCenter().x, y);

    currentTile_ = TileAt(x, y);
    if (currentTile_ >= FirstLeaveCode) trace << "Leaving" << std::endl;
}

void TileMap::Draw(sf::RenderTarget& target) const {
    target.draw(sprite_);
}

}  // namespace ostrelvale
