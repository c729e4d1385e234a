/*
 * Loads the two finished walking sheets and checks them pixel by pixel. CheckSheet does the work:
 * it first confirms the sheet's size, then inspects each frame's outline, feet and leg movement,
 * then compares the two sideways rows as mirror images. It returns the average colour of one
 * frame, which the test at the end uses to make sure the two characters can be told apart.
 */
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Vector3.hpp>
#include <cmath>
#include <string>

#include "SpritePainter.h"
#include "resources/ResourceFiles.h"

namespace {

using namespace ostrelvale;

constexpr unsigned FrameWidth = SpritePainter::FrameWidth;
constexpr unsigned FrameHeight = SpritePainter::FrameHeight;

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed load
// the image stays empty, and the size check in CheckSheet catches that.
sf::Image Load(std::string_view name) {
    sf::Image sheet;
    EXPECT_TRUE(sheet.loadFromFile(std::string(OSTRELVALE_RESOURCE_DIR) + "/" + std::string(name)));
    return sheet;
}

// Turns a position inside one frame into a position on the sheet. getPixel doesn't check its
// range, so the sheet's size has to be confirmed first.
sf::Color Pixel(const sf::Image& sheet, unsigned frame, unsigned row, unsigned x, unsigned y) {
    return sheet.getPixel(frame * FrameWidth + x, row * FrameHeight + y);
}

// Checks every frame of a sheet and returns the mean colour of the standing, facing-down frame.
sf::Vector3f CheckSheet(Picture picture, SheetGeometry geometry) {
    const std::string name(FileOf(picture));
    const sf::Image sheet = Load(name);
    const auto framesPerRow = static_cast<unsigned>(geometry.framesPerRow);
    const auto rows = static_cast<unsigned>(geometry.rows);
    EXPECT_EQ(sheet.getSize(), sf::Vector2u(framesPerRow * FrameWidth, rows * FrameHeight));
    // The expectation above only records a failure; this return keeps the loops from reading
    // outside a sheet of the wrong size.
    if (sheet.getSize() != sf::Vector2u(framesPerRow * FrameWidth, rows * FrameHeight)) return {};
    for (unsigned row = 0; row < rows; ++row) {
        for (unsigned frame = 0; frame < framesPerRow; ++frame) {
            const std::string where =
                name + " row " + std::to_string(row) + " frame " + std::to_string(frame);
            unsigned opaque = 0;
            unsigned lowest = 0;
            unsigned onEdge = 0;
            for (unsigned y = 0; y < FrameHeight; ++y) {
                for (unsigned x = 0; x < FrameWidth; ++x) {
                    const sf::Uint8 alpha = Pixel(sheet, frame, row, x, y).a;
                    if (alpha == 0) continue;
                    EXPECT_EQ(alpha, 255) << where;
                    ++opaque;
                    // Rows are visited from top to bottom, so the last value written is the lowest
                    // row with an opaque pixel.
                    lowest = y;
                    // Left, right and top edges count, but the bottom row doesn't, because the
                    // feet may stand on it.
                    onEdge += x == 0 || x + 1 == FrameWidth || y == 0;
                }
            }
            // The frame's edge stays clear, so no frame bleeds into its neighbour.
            EXPECT_EQ(onEdge, 0u) << where;
            EXPECT_GT(opaque, 200u) << where;
            // The game probes the ground at and below the frame's middle: feet go down there.
            EXPECT_GE(lowest, FrameHeight - 4) << where;
            // Frame 0 is the pose the others are compared with, so it has nothing to compare
            // itself to.
            if (frame == 0) continue;
            // Counts differing pixels in the lower half only; a change in the head or arms alone
            // wouldn't count as walking.
            unsigned moved = 0;
            for (unsigned y = FrameHeight / 2; y < FrameHeight; ++y)
                for (unsigned x = 0; x < FrameWidth; ++x)
                    moved += Pixel(sheet, frame, row, x, y) != Pixel(sheet, 0, row, x, y);
            EXPECT_GE(moved, 4u) << where << " does not move its legs";
        }
    }
    // Facing left is facing right seen in a mirror.
    unsigned unmirrored = 0;
    // Rows 0 and 1 are the sideways pair: column x in one must equal column FrameWidth - 1 - x in
    // the other, so column 0 is matched with the last one.
    for (unsigned frame = 0; frame < framesPerRow; ++frame)
        for (unsigned y = 0; y < FrameHeight; ++y)
            for (unsigned x = 0; x < FrameWidth; ++x)
                unmirrored +=
                    Pixel(sheet, frame, 0, x, y) != Pixel(sheet, frame, 1, FrameWidth - 1 - x, y);
    EXPECT_EQ(unmirrored, 0u) << name;
    sf::Vector3f sum;
    float count = 0;
    for (unsigned y = 0; y < FrameHeight; ++y) {
        for (unsigned x = 0; x < FrameWidth; ++x) {
            const sf::Color pixel = Pixel(sheet, 0, 2, x, y);
            // Clear pixels are left out, or the background would pull both averages towards the
            // same colour.
            if (pixel.a == 0) continue;
            sum += sf::Vector3f(pixel.r, pixel.g, pixel.b);
            ++count;
        }
    }
    // A frame with no visible pixel gives zero here instead of a division by zero.
    return count > 0 ? sum / count : sum;
}

}  // namespace

TEST(SpriteSheets, BothCharactersWalkOnClearGroundAndLookDifferent) {
    const sf::Vector3f tebrin = CheckSheet(Picture::HeroSheet, HeroSheetGeometry);
    const sf::Vector3f calvessa = CheckSheet(Picture::CompanionSheet, CompanionSheetGeometry);
    const sf::Vector3f gap = tebrin - calvessa;
    // Straight-line distance between the averages: a difference of 24 in each channel gives about
    // 41.6 and passes, 20 in each gives about 34.6 and fails.
    EXPECT_GT(std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z), 40.0f);
}
