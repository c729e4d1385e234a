/*
 * Cross-checks the tables of levels and doors against each other, the tile layouts and the picture
 * files. The first test loads each level's map and compares it with its layout, the second follows
 * each door to the level it opens, and the third measures the real pictures. The lookup functions
 * are checked along the way and must return the table's own row.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <set>

#include "map/Levels.h"
#include "map/TileMap.h"
#include "resources/ResourceFolder.h"
#include "support/TestWindow.h"

namespace {

using namespace ostrelvale;

// Whether a code stands anywhere in a layout.
bool HasCode(const LevelLayout& layout, TileCode code) {
    for (int row = 0; row < layout.Rows(); ++row)
        for (int column = 0; column < layout.Columns(); ++column)
            if (layout.CodeAt(row, column) == code) return true;
    return false;
}

TEST(Levels, EveryRowIsItsOwnAndEveryStartStandsOnFloorOfItsMap) {
    std::set<LevelId> ids;
    std::set<int> layouts;
    for (const Level& level : Levels) {
        // insert reports false in second when the value is already there, so a repeated id fails
        // on its second row.
        EXPECT_TRUE(ids.insert(level.id).second) << "two levels " << level.id;
        EXPECT_TRUE(layouts.insert(level.layoutIndex).second) << "two levels on one layout";
        // Compares addresses, so finding an equal row elsewhere wouldn't pass.
        EXPECT_EQ(LevelOf(level.id), &level) << level.id;
        EXPECT_EQ(LevelWithLayout(level.layoutIndex), &level) << level.id;

        // The map the game loads for the level: its layout, by the index, with the hero's start
        // on floor and every cell as the layout says.
        const sf::Texture picture =
            BlankPicture(static_cast<unsigned>(level.layout->Columns() * TileSize),
                         static_cast<unsigned>(level.layout->Rows() * TileSize));
        const auto map = TileMap::Load(picture, level.layoutIndex, level.start.x, level.start.y);
        EXPECT_EQ(map->TileAt(level.start.x, level.start.y), TileFloor) << level.id;
        // A wrong cell ends the test at once, since one shifted row would otherwise fail for
        // nearly every cell after it.
        for (int row = 0; row < level.layout->Rows(); ++row)
            for (int column = 0; column < level.layout->Columns(); ++column)
                ASSERT_EQ(map->TileAt(static_cast<float>(column * TileSize),
                                      static_cast<float>(row * TileSize)),
                          level.layout->CodeAt(row, column))
                    << level.id << " row " << row << ", column " << column;
    }
    // An unknown id or index must give null, not some default level.
    EXPECT_EQ(LevelOf('x'), nullptr);
    EXPECT_EQ(LevelWithLayout(7), nullptr);
}

TEST(Levels, EveryDoorStandsInALayoutAndLeadsToALevel) {
    for (const Door& door : Doors) {
        // Widening the code to int makes the message show a number even if the code's type would
        // print as a character.
        EXPECT_GE(door.code, FirstExitCode) << int{door.code} << " is no door for the scene";
        EXPECT_NE(LevelOf(door.opens), nullptr) << int{door.code} << " opens no level";
        bool placed = false;
        // One layout holding the door is enough, and once it is found the remaining layouts aren't
        // scanned.
        for (const Level& level : Levels) placed = placed || HasCode(*level.layout, door.code);
        EXPECT_TRUE(placed) << int{door.code} << " stands in no layout";
        EXPECT_EQ(DoorOf(door.code), &door);
    }
    EXPECT_EQ(DoorOf(TileDoorQuit), nullptr) << "the quit door ends the game";
}

// The game's pictures as generated into ./ressources/ (tests run in the build directory).
TEST(Levels, EveryPictureGivesTheCellsOfItsLayout) {
    for (const Level& level : Levels) {
        sf::Image picture;
        // An ASSERT, because the size read next means nothing without a loaded picture.
        ASSERT_TRUE(picture.loadFromFile(ResourceFolder::OfThisRun().PathOf(FileOf(level.picture))))
            << FileOf(level.picture);
        const sf::Vector2u size = picture.getSize();
        // Integer division ignores a partial cell at the edge: with 16-pixel cells, widths from
        // 1008 to 1023 all give 63 columns.
        EXPECT_EQ(static_cast<int>(size.x) / TileSize, level.layout->Columns()) << level.id;
        // Unlike the columns, the picture may have more rows than the layout, but not fewer.
        EXPECT_GE(static_cast<int>(size.y) / TileSize, level.layout->Rows()) << level.id;
    }
}

}  // namespace
