/*
 * Pins the built-in layouts cell by cell and by total, so an accidental edit to one shows up. The
 * first two tests load a layout through TileMap with a blank picture of the matching size and
 * query it by pixel, x before y, with 16 pixels to a cell. The home map is also flood-filled from
 * the hero's start to prove which cells can be reached. The last test writes a layout straight
 * into a buffer to check its bound.
 */
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>
#include <vector>

#include "map/LevelLayout.h"
#include "map/TileMap.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

// The middle of cell n along either axis.
float Centre(int n) {
    return static_cast<float>(n * 16 + 8);
}

// The codes of a loaded map, counted over its whole grid.
std::map<int, int> CountCodes(const TileMap& map) {
    // A code that occurs nowhere gets no entry, so comparing whole maps also proves that no other
    // code is present.
    std::map<int, int> counts;
    for (int r = 0; r < map.Rows(); ++r)
        for (int c = 0; c < map.Columns(); ++c)
            ++counts[map.TileAt(static_cast<float>(c * 16), static_cast<float>(r * 16))];
    return counts;
}

TEST(LevelLayout, StartScreenHasItsWallsAndTwoDoorStrips) {
    const sf::Texture picture = BlankPicture(640, 480);
    auto map = TileMap::Load(picture, 0, 320, 240);
    // The counts add up to 1200, the 40 by 30 cells of a 640 by 480 picture. The 68 walls are the
    // 40 of row 29 and the 28 of column 39 above the door strip.
    EXPECT_EQ(CountCodes(*map),
              (std::map<int, int>{{TileFloor, 1122}, {TileWall, 68}, {91, 5}, {92, 5}}));

    EXPECT_EQ(map->TileAt(320, 240), TileFloor) << "the hero's start, row 15, column 20";
    for (int c = 0; c < 40; ++c) {
        const TileCode expected = c < 5 ? TileDoorSolo : c >= 35 ? TileDoorNetwork : TileFloor;
        EXPECT_EQ(map->TileAt(Centre(c), Centre(28)), expected) << "row 28, column " << c;
        EXPECT_EQ(map->TileAt(Centre(c), Centre(29)), TileWall) << "row 29, column " << c;
    }
    for (int r = 0; r < 28; ++r) {
        EXPECT_EQ(map->TileAt(Centre(39), Centre(r)), TileWall) << "column 39, row " << r;
        EXPECT_EQ(map->TileAt(8, Centre(r)), TileFloor) << "column 0, row " << r;
        // Here r serves as a column, so row 0 is checked over columns 0 to 27.
        EXPECT_EQ(map->TileAt(Centre(r), 8), TileFloor) << "row 0, column " << r;
    }
}

TEST(LevelLayout, HomeMapIsConnectedAsDrawn) {
    const sf::Texture picture = BlankPicture(1008, 656);
    auto map = TileMap::Load(picture, 1, 655, 418);
    // The sum is 2583, which is 63 columns by 41 rows.
    EXPECT_EQ(CountCodes(*map), (std::map<int, int>{{TileFloor, 2046}, {TileWall, 535}, {101, 2}}));
    EXPECT_EQ(map->TileAt(655, 418), TileFloor) << "the hero's start, row 26, column 40";
    EXPECT_EQ(map->TileAt(40 * 16, 25 * 16), TileLeave);
    EXPECT_EQ(map->TileAt(41 * 16, 25 * 16), TileLeave);

    // Non-wall cells reachable from the start through shared sides, and where they meet the
    // edge of the grid.
    const int columns = 63, rows = 41;
    // Indexed row by row: the start, row 26 and column 40, is 26 * 63 + 40 = 1678.
    std::vector<bool> seen(columns * rows);
    std::queue<std::pair<int, int>> open;
    open.push({26, 40});
    seen[26 * columns + 40] = true;
    std::set<std::pair<int, int>> edge;
    int connected = 0;
    while (!open.empty()) {
        const auto [r, c] = open.front();
        open.pop();
        ++connected;
        if (r == 0 || r == rows - 1 || c == 0 || c == columns - 1) edge.insert({r, c});
        const std::pair<int, int> next[] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& [nr, nc] : next) {
            // Must come before the index is formed: row 5, column -1 would give 314, which is row
            // 4, column 62.
            if (nr < 0 || nr >= rows || nc < 0 || nc >= columns) continue;
            if (seen[nr * columns + nc] ||
                !map->IsWalkable(static_cast<float>(nc * 16), static_cast<float>(nr * 16)))
                continue;
            // Marked when queued, not when taken out; otherwise a cell with two open neighbours
            // could be queued and counted twice.
            seen[nr * columns + nc] = true;
            open.push({nr, nc});
        }
    }
    // Of the 2048 cells that aren't wall, 339 can't be reached from the start.
    EXPECT_EQ(connected, 1709);

    // The gaps matter as much as the ranges: column 34 of row 0 and row 7 of column 0 must not be
    // reached. Corners (0, 62) and (40, 0) are inserted twice, which the set absorbs.
    std::set<std::pair<int, int>> expectedEdge;
    for (int c = 29; c <= 33; ++c) expectedEdge.insert({0, c});
    for (int c = 35; c <= 62; ++c) expectedEdge.insert({0, c});
    for (int r : {5, 6}) expectedEdge.insert({r, 0});
    for (int r = 8; r <= 40; ++r) expectedEdge.insert({r, 0});
    for (int r : {0, 1}) expectedEdge.insert({r, 62});
    for (int c : {0, 1}) expectedEdge.insert({40, c});
    EXPECT_EQ(edge, expectedEdge);
}

TEST(LevelLayout, WritesNothingPastTheCellCountItIsGiven) {
    std::vector<TileCode> grid(100, TileFloor);
    grid.push_back(42);  // a guard cell just past the grid
    HomeLayout.WriteInto(grid.data(), 100);
    EXPECT_EQ(grid.back(), 42);
    // The grid began as all floor, so a wall here proves that the layout was written at all.
    EXPECT_EQ(grid[28], TileWall);
}

}  // namespace
