/*
 * Checks that the level pictures agree with the wall and door layouts the game uses, by colour
 * alone. SurveyPicture averages the pixels of each tile-sized cell, groups the cells by their
 * layout code and counts floor and wall cells that look like the other kind. The tests then
 * require no such cell, and a minimum colour distance between the kinds a player has to tell
 * apart.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <map>
#include <string>

#include "map/Levels.h"
#include "resources/ResourceFiles.h"

namespace {

using namespace ostrelvale;

struct Colour {
    double r = 0, g = 0, b = 0;
};

double Distance(const Colour& a, const Colour& b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

// The cell must lie wholly inside the picture, since getPixel does not check its coordinates.
// Alpha is ignored.
Colour MeanOfCell(const sf::Image& picture, int row, int column) {
    Colour sum;
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            const sf::Color pixel = picture.getPixel(column * TileSize + x, row * TileSize + y);
            sum.r += pixel.r;
            sum.g += pixel.g;
            sum.b += pixel.b;
        }
    }
    const double count = TileSize * TileSize;
    return {sum.r / count, sum.g / count, sum.b / count};
}

// Mean colour of every kind of cell, and how many cells of floor and wall would be taken for
// the other kind by their colour alone (nearest of the two means).
struct Survey {
    std::map<TileCode, Colour> mean;
    std::map<TileCode, int> count;
    int mistaken = 0;
    std::string firstMistake;
};

// Works in two passes, because a cell can be judged only once the means of both kinds are
// complete.
Survey SurveyPicture(LevelId id) {
    const Level& level = *LevelOf(id);
    const LevelLayout& layout = *level.layout;
    sf::Image picture;
    Survey survey;
    // ASSERT macros cannot be used in a function that returns a value. If loading fails, the
    // picture has no cells, the survey stays empty and the callers' count checks end the test.
    EXPECT_TRUE(picture.loadFromFile(std::string(OSTRELVALE_RESOURCE_DIR) + "/" +
                                     std::string(FileOf(level.picture))));
    // Rounds down, so a partial tile at the right or bottom edge is left out. The loops cover the
    // picture's cells, which may reach past the layout's.
    const int columns = static_cast<int>(picture.getSize().x) / TileSize;
    const int rows = static_cast<int>(picture.getSize().y) / TileSize;
    EXPECT_GE(columns, layout.Columns());
    EXPECT_GE(rows, layout.Rows());
    std::map<TileCode, Colour> sums;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Colour cell = MeanOfCell(picture, row, column);
            Colour& sum = sums[layout.CodeAt(row, column)];
            sum.r += cell.r;
            sum.g += cell.g;
            sum.b += cell.b;
            ++survey.count[layout.CodeAt(row, column)];
        }
    }
    for (const auto& [code, sum] : sums) {
        // Never zero: a code enters sums only together with its first counted cell.
        const double n = survey.count[code];
        survey.mean[code] = {sum.r / n, sum.g / n, sum.b / n};
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const TileCode code = layout.CodeAt(row, column);
            if (code != TileFloor && code != TileWall) continue;
            const TileCode other = code == TileWall ? TileFloor : TileWall;
            const Colour cell = MeanOfCell(picture, row, column);
            // A tie counts as a mistake, so floor and wall of the same mean colour fail.
            if (Distance(cell, survey.mean[code]) >= Distance(cell, survey.mean[other])) {
                if (survey.mistaken++ == 0)
                    survey.firstMistake =
                        "row " + std::to_string(row) + ", column " + std::to_string(column);
            }
        }
    }
    return survey;
}

}  // namespace

TEST(MapPictures, StartScreenShowsItsWallsAndTwoDifferentDoors) {
    Survey survey = SurveyPicture(LevelStart);
    // These checks come first because a kind with no cells would read as a black mean from the
    // map, and the distances below would say nothing.
    ASSERT_GT(survey.count[TileWall], 0);
    ASSERT_GT(survey.count[TileDoorSolo], 0);
    ASSERT_GT(survey.count[TileDoorNetwork], 0);
    EXPECT_EQ(survey.mistaken, 0) << "first at " << survey.firstMistake;
    const Colour floor = survey.mean[TileFloor];
    const Colour wall = survey.mean[TileWall];
    EXPECT_GT(Distance(floor, wall), 60.0);
    for (TileCode door : {TileDoorSolo, TileDoorNetwork}) {
        EXPECT_GT(Distance(survey.mean[door], floor), 40.0) << int(door);
        EXPECT_GT(Distance(survey.mean[door], wall), 40.0) << int(door);
    }
    EXPECT_GT(Distance(survey.mean[TileDoorSolo], survey.mean[TileDoorNetwork]), 60.0);
}

TEST(MapPictures, HomeShowsItsWallsAndTheWayOut) {
    Survey survey = SurveyPicture(LevelHome);
    ASSERT_GT(survey.count[TileWall], 0);
    ASSERT_GT(survey.count[TileLeave], 0);
    EXPECT_EQ(survey.mistaken, 0) << "first at " << survey.firstMistake;
    EXPECT_GT(Distance(survey.mean[TileFloor], survey.mean[TileWall]), 40.0);
    EXPECT_GT(Distance(survey.mean[TileLeave], survey.mean[TileFloor]), 40.0);
    // A lower bar than for the other pairs: the way out may look closer to a wall than to the
    // floor.
    EXPECT_GT(Distance(survey.mean[TileLeave], survey.mean[TileWall]), 25.0);
}
