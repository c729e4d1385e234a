/*
 * Checks how a map turns a picture's size into a grid of 16-pixel cells, looks up codes by point,
 * reports leaving and moves its camera. Each test loads its own map, most from the shared 1008 by
 * 656 picture, plants cell codes through TileMapSeam and then reads the result through the map's
 * own queries. Follow is the one call here that moves the player's point: it updates the current
 * tile, the trace text and the camera together.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "map/TileMap.h"
#include "support/Seams.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

class TileMapTest : public ::testing::Test {
protected:
    std::unique_ptr<TileMap> Load(const sf::Texture& picture, std::int8_t layout, float x,
                                  float y) {
        return TileMap::Load(picture, layout, x, y);
    }
    // Follows a point and returns the trace the map wrote.
    static std::string FollowOutput(TileMap& map, float x, float y) {
        // A fresh stream per call, so the returned text belongs to this one Follow and earlier
        // lines cannot leak in.
        std::ostringstream trace;
        map.Follow(x, y, trace);
        return trace.str();
    }

    // 1008 / 16 = 63 columns and 656 / 16 = 41 rows, so valid flat indexes run from 0 to 2582.
    sf::Texture home_ = BlankPicture(1008, 656);
    std::ostringstream trace_;
};

TEST_F(TileMapTest, CellRuleTruncatesTowardZeroAndWrapsRowsOfTheFlatGrid) {
    auto map = Load(home_, NoLayout, 655, 418);
    ASSERT_EQ(map->Columns(), 63);
    ASSERT_EQ(map->Rows(), 41);
    TileMapSeam::SetTile(*map, 0, 0, 91);
    TileMapSeam::SetTile(*map, 2, 0, 101);
    // SetTile takes the row first, while points give x first: (655, 418) is column 40, row 26.
    TileMapSeam::SetTile(*map, 26, 40, 92);
    EXPECT_EQ(map->TileAt(15.9f, 15.9f), 91);
    // -15.9 / 16 is about -0.99, which truncates to 0; rounding down would give -1 and miss the
    // grid.
    EXPECT_EQ(map->TileAt(-15.9f, -15.9f), 91);
    // 1010 / 16 gives column 63, one too many, and 1 * 63 + 63 = 126 = 2 * 63 + 0.
    EXPECT_EQ(map->TileAt(1010, 20), 101) << "column 63 of row 1 is row 2, column 0";
    EXPECT_EQ(map->TileAt(655, 418), 92);
    TileMapSeam::SetTileAt(*map, 16, 16, 93);
    EXPECT_EQ(map->TileAt(31.9f, 31.9f), 93);
    EXPECT_EQ(map->TileAt(32, 16), TileFloor);
}

TEST_F(TileMapTest, PointsOutsideTheGridAreWallsWithoutDoorOrLeaving) {
    auto map = Load(home_, NoLayout, 655, 418);
    // The first four give flat indexes -1, -63, 2583 and 2583, just off either end. The huge,
    // infinite and NaN values fit no integer, so they have to be refused before any conversion.
    const sf::Vector2f outside[] = {
        {-16, 0},
        {0, -16},
        {1008, 655},
        {10, 656},
        {10, 5000},
        {1e30f, 1e30f},
        {-1e30f, 3},
        {std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 100},
    };
    for (const sf::Vector2f& p : outside) {
        EXPECT_EQ(map->TileAt(p.x, p.y), TileWall) << p.x << ", " << p.y;
        EXPECT_FALSE(map->IsWalkable(p.x, p.y));
        EXPECT_LT(map->TileAt(p.x, p.y), FirstLeaveCode);
        EXPECT_EQ(FollowOutput(*map, p.x, p.y), "");
        TileMapSeam::SetTileAt(*map, p.x, p.y, TileLeave);  // must write nothing
    }
    // Indexes 41 * 63 = 2583 and -63 + 62 = -1 must be dropped too; the sweep below shows that no
    // cell changed.
    TileMapSeam::SetTile(*map, 41, 0, TileLeave);
    TileMapSeam::SetTile(*map, -1, 62, TileLeave);
    for (float y = 0; y < 656; y += 16)
        for (float x = 0; x < 1008; x += 16) ASSERT_EQ(map->TileAt(x, y), TileFloor);
}

TEST_F(TileMapTest, OnlyWallsAreNotWalkable) {
    auto map = Load(home_, NoLayout, 655, 418);
    // The negative code shows that walkability is not a matter of sign or order.
    const std::pair<TileCode, bool> cases[] = {{0, true},  {2, false},  {91, true}, {92, true},
                                               {93, true}, {101, true}, {-56, true}};
    for (const auto& [code, walkable] : cases) {
        TileMapSeam::SetTile(*map, 3, 3, code);
        EXPECT_EQ(map->IsWalkable(50, 50), walkable) << int{code};
    }
}

TEST_F(TileMapTest, LeaveCellsWriteOneLinePerFollow) {
    auto map = Load(home_, NoLayout, 655, 418);
    TileMapSeam::SetTile(*map, 25, 40, TileLeave);
    TileMapSeam::SetTile(*map, 25, 41, 91);
    TileMapSeam::SetTile(*map, 25, 42, 92);
    TileMapSeam::SetTile(*map, 25, 43, 99);
    EXPECT_EQ(FollowOutput(*map, 645, 405), "Leaving\n");
    // Standing still on the cell writes again, so the line belongs to each call and not to
    // entering the cell.
    EXPECT_EQ(FollowOutput(*map, 645, 405), "Leaving\n");
    EXPECT_EQ(TileMapSeam::CurrentTile(*map), TileLeave);
    for (float x : {661.f, 677.f, 693.f}) EXPECT_EQ(FollowOutput(*map, x, 405), "") << x;
    // The codes that write nothing still become the current tile.
    EXPECT_EQ(TileMapSeam::CurrentTile(*map), 99);
}

TEST_F(TileMapTest, CameraStartsOnTheLoadPointWithTheWholeView) {
    auto map = Load(home_, NoLayout, 655, 418);
    // 418 lies beyond the vertical limit of 416, so the starting centre is not held to the bands
    // that Follow applies.
    EXPECT_EQ(map->Camera().getCenter(), sf::Vector2f(655, 418));
    EXPECT_EQ(map->Camera().getSize(), sf::Vector2f(640, 480));
    map->Follow(680, 300, trace_);
    EXPECT_EQ(map->Camera().getCenter(), sf::Vector2f(680, 300));
}

TEST_F(TileMapTest, CameraFollowsOnlyInsideItsInclusiveBands) {
    // W - 320 = 688 and H - 240 = 416.
    auto map = Load(home_, NoLayout, 655, 418);
    map->Follow(319.5f, 239.5f, trace_);
    EXPECT_EQ(map->Camera().getCenter(), sf::Vector2f(655, 418));
    map->Follow(320, 240, trace_);
    EXPECT_EQ(map->Camera().getCenter(), sf::Vector2f(320, 240));
    // A point past the band leaves the centre where it was; it is not pulled to the edge at 688,
    // 416.
    map->Follow(688.5f, 416.5f, trace_);
    EXPECT_EQ(map->Camera().getCenter(), sf::Vector2f(320, 240));
    map->Follow(688, 416, trace_);
    EXPECT_EQ(map->Camera().getCenter(), sf::Vector2f(688, 416));

    // Steps of 4 from 684 land on 688 and then leave the band; from 686 the next step is 690, so
    // the centre stays at 686.
    for (float start : {684.f, 686.f}) {
        for (float x = start; x <= start + 16; x += 4) map->Follow(x, 300, trace_);
        EXPECT_EQ(map->Camera().getCenter().x, start == 684.f ? 688.f : 686.f) << start;
    }
}

TEST_F(TileMapTest, CameraStaysPutOnPicturesNoLargerThanTheView) {
    const sf::Texture screen = BlankPicture(640, 480);
    // Here the bands shrink to the single values 320 and 240, so following can only set the centre
    // it already has.
    auto exact = Load(screen, 0, 320, 240);
    for (float p : {0.f, 100.f, 320.f, 600.f}) exact->Follow(p, p, trace_);
    EXPECT_EQ(exact->Camera().getCenter(), sf::Vector2f(320, 240));

    const sf::Texture small = BlankPicture(300, 200);
    // The upper limits, 300 - 320 and 200 - 240, fall below the lower ones, so no point qualifies
    // and the load point stays.
    auto narrow = Load(small, NoLayout, 100, 50);
    for (float p : {0.f, 100.f, 320.f, 600.f}) narrow->Follow(p, p, trace_);
    EXPECT_EQ(narrow->Camera().getCenter(), sf::Vector2f(100, 50));
}

TEST_F(TileMapTest, OversizedAndUndersizedPicturesStayInsideTheirGrid) {
    // This would be 131 by 129 cells; both counts are held to 127, making 126 the last index.
    const sf::Texture huge = BlankPicture(2100, 2064);
    auto big = Load(huge, 1, 655, 418);
    EXPECT_EQ(big->Columns(), 127);
    EXPECT_EQ(big->Rows(), 127);
    EXPECT_EQ(big->TileAt(126 * 16, 126 * 16), TileFloor);
    EXPECT_EQ(big->TileAt(100, 2047), TileWall) << "past the limited grid";

    // 20 x 10 cells: the home layout is cut at the end of the 200-cell grid, cell for cell at
    // its own flat indexes (row 0, column 28 of the layout lands on flat index 28).
    const sf::Texture tiny = BlankPicture(320, 160);
    auto cut = Load(tiny, 1, 100, 100);
    // With 20 columns, flat index 28 is row 1, column 8.
    EXPECT_EQ(cut->TileAt(8 * 16, 16), TileWall);
    EXPECT_EQ(cut->TileAt(0, 0), TileFloor);

    // A default texture has size 0 by 0, so the grid has no cells and even the load point counts
    // as wall.
    const sf::Texture none;
    auto empty = Load(none, 0, 320, 240);
    EXPECT_EQ(empty->Columns(), 0);
    EXPECT_FALSE(empty->IsWalkable(320, 240));
    EXPECT_EQ(FollowOutput(*empty, 320, 240), "");
}

TEST_F(TileMapTest, UnknownLayoutIndexLeavesEveryCellFloor) {
    auto map = Load(home_, -3, 655, 418);
    for (float y = 0; y < 656; y += 16)
        for (float x = 0; x < 1008; x += 16) ASSERT_EQ(map->TileAt(x, y), TileFloor);
}

}  // namespace
