/*
 * Reads the window icon's alpha channel to check its shape: clear corners, a solid body, and faded
 * pixels wherever the body would otherwise meet clear background.
 */
#include <gtest/gtest.h>

#include "common/WindowIcon.h"

namespace {

using namespace ostrelvale;

// Pixels lie row by row, four bytes each with alpha last, so x = 1, y = 0 reads byte 7.
int Alpha(int x, int y) {
    return WindowIcon::Pixels()[(y * static_cast<int>(WindowIcon::Size) + x) * 4 + 3];
}

}  // namespace

TEST(WindowIcon, ClearCornersAndSoftlyFadedEdges) {
    const int size = static_cast<int>(WindowIcon::Size);
    for (int x : {0, size - 1})
        for (int y : {0, size - 1}) EXPECT_EQ(Alpha(x, y), 0) << x << "," << y;
    int opaque = 0;
    int partial = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int alpha = Alpha(x, y);
            opaque += alpha == 255;
            partial += alpha > 0 && alpha < 255;
            if (alpha != 255) continue;
            // Between the picture and the clear background there is always a faded pixel.
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx;
                const int ny = y + dy;
                // Neighbours outside the icon are skipped, so solid pixels may touch its border.
                if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                EXPECT_NE(Alpha(nx, ny), 0) << "hard edge at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(opaque, size * size / 3);
    EXPECT_GT(partial, size);
}
