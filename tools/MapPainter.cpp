/*
 * Paints a whole level map into one canvas from its tile codes. Paint lays the floor under
 * everything, darkens the floor cells beside walls, then draws walls, doors and leave cells over
 * it, so later steps cover earlier ones. The helpers look up neighbouring cells through Code,
 * which also answers for cells outside the map. They change nothing but the canvas; variation
 * comes from noise keyed by the seed plus a separate offset for each use, so the patterns stay
 * independent of each other.
 */
#include "MapPainter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "SeededRandom.h"

namespace ostrelvale {

namespace {

constexpr int Cell = TileSize;

const sf::Color Outline(38, 34, 40);
const sf::Color CapStone(154, 150, 146);
const sf::Color Brick(118, 108, 104);
const sf::Color Mortar(72, 66, 66);
const sf::Color FrameStone(128, 124, 120);
const sf::Color Oak(146, 92, 48);
const sf::Color Iron(58, 58, 66);
const sf::Color Gold(232, 190, 70);

// Noise of 0.5 leaves the colour as it is; depth is the full spread around that. With depth 0.24,
// noise 0 scales by 0.88 and noise 1 by 1.12.
sf::Color Tinted(sf::Color color, double noise, double depth) {
    return PixelCanvas::Scaled(color, 1.0 + (noise - 0.5) * depth);
}

// Tiny 3 x 5 glyphs carved into the portal; bits run left to right, top to bottom.
constexpr std::uint16_t RuneGlyphs[] = {0b010'111'010'010'010, 0b101'101'010'101'101,
                                        0b111'001'111'100'111, 0b100'110'111'011'001,
                                        0b010'101'101'101'010, 0b110'101'110'101'110};

}  // namespace

MapPainter::MapPainter(const LevelLayout& layout, int columns, int rows, FloorStyle style,
                       std::uint64_t seed)
    : layout_(layout), columns_(columns), rows_(rows), style_(style), seed_(seed) {}

// Answers for cells beyond the map too, so callers needn't check bounds. Above, left and right
// count as wall, which lets border walls run on without an outline; below counts as floor, so
// walls in the last row show their brick face.
TileCode MapPainter::Code(int row, int column) const {
    if (row < 0 || column < 0 || column >= columns_) return TileWall;
    if (row >= rows_) return TileFloor;
    return layout_.CodeAt(row, column);
}

bool MapPainter::IsWall(int row, int column) const {
    return Code(row, column) == TileWall;
}

// Leaves out the imagined walls above and left of the map, which would otherwise shade floor cells
// along its edge.
bool MapPainter::CastsShadow(int row, int column) const {
    return row >= 0 && column >= 0 && IsWall(row, column);
}

// The order matters: the floor fills every pixel, so it has to come first, and shadows blend with
// what is already there. In the last pass rows go from top to bottom, so a portal's glow lands on
// a row above that is already finished.
PixelCanvas MapPainter::Paint() const {
    PixelCanvas canvas(columns_ * Cell, rows_ * Cell, sf::Color::Black);
    PaintFloor(canvas);
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            if (Code(row, column) == TileFloor) PaintShadows(canvas, row, column);
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            // A door cell whose left neighbour has the same code is skipped, as the first cell has
            // already painted it. Three equal codes in columns 5 to 7 give one call with column 5
            // and length 3. A door may start in column 0, because the cell to its left reads as
            // wall.
            const TileCode code = Code(row, column);
            if (code == TileWall) {
                PaintWall(canvas, row, column);
            } else if (code == TileLeave) {
                PaintLeave(canvas, row, column);
            } else if (code >= FirstExitCode && code < FirstLeaveCode &&
                       Code(row, column - 1) != code) {
                // A door is one picture across its whole strip, painted from its first cell.
                int length = 1;
                while (column + length < columns_ && Code(row, column + length) == code) ++length;
                PaintDoor(canvas, row, column, length, code);
            }
        }
    }
    return canvas;
}

void MapPainter::PaintFloor(PixelCanvas& canvas) const {
    // Covers the cells under walls and doors as well; those are painted over later.
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (style_ == FloorStyle::Courtyard) {
                PaintGrass(canvas, x, y);
            } else {
                PaintPlank(canvas, x, y);
            }
        }
    }
    if (style_ != FloorStyle::Courtyard) return;
    // Flowers and pebbles, scattered on a coarse grid so they never clump into one spot.
    const int spacing = 11;
    for (int by = 0; by * spacing < canvas.Height(); ++by) {
        for (int bx = 0; bx * spacing < canvas.Width(); ++bx) {
            // One number decides what grows in each square: below 0.10 a flower, below 0.45 a
            // tuft, below 0.5 pebbles, otherwise nothing. The position uses other seeds, so it
            // doesn't depend on the kind.
            const double pick = SeededRandom::Noise(seed_ + 40, bx, by);
            // With noise below 1, the position falls 2 to 8 pixels into the 11-pixel square, so a
            // tuft reaching two pixels sideways stays inside its own square.
            const int x = bx * spacing + 2 +
                          static_cast<int>(SeededRandom::Noise(seed_ + 41, bx, by) * (spacing - 4));
            const int y = by * spacing + 2 +
                          static_cast<int>(SeededRandom::Noise(seed_ + 42, bx, by) * (spacing - 4));
            if (pick < 0.10) {
                static const sf::Color petals[] = {
                    sf::Color(250, 250, 240), sf::Color(246, 160, 190), sf::Color(170, 190, 255)};
                // Spreads the flower range over the three colours: a pick of 0.05 gives 1, the
                // second one.
                const sf::Color petal = petals[static_cast<int>(pick * 30) % 3];
                canvas.Set(x, y + 1, sf::Color(40, 96, 44));
                canvas.Set(x - 1, y, petal);
                canvas.Set(x + 1, y, petal);
                canvas.Set(x, y - 1, petal);
                canvas.Set(x, y + 1, PixelCanvas::Scaled(petal, 0.8));
                canvas.Set(x, y, sf::Color(250, 210, 60));
            } else if (pick < 0.45) {
                // A tuft: three dark blades with a lit tip on the middle one.
                const sf::Color blade = PixelCanvas::Scaled(canvas.Get(x, y), 0.72);
                canvas.Set(x - 1, y, blade);
                canvas.Set(x + 1, y, blade);
                canvas.Set(x, y, blade);
                canvas.Set(x, y - 1, blade);
                canvas.Set(x - 2, y - 1, blade);
                canvas.Set(x + 2, y - 1, blade);
                // The blade is already at 0.72 of the lawn's colour, so 1.5 times that is 1.08: a
                // tip slightly brighter than the grass around it.
                canvas.Set(x, y - 2, PixelCanvas::Scaled(blade, 1.5));
            } else if (pick < 0.5) {
                // Two grey pixels, with darker green under them as their shadow.
                canvas.Set(x, y, sf::Color(170, 166, 156));
                canvas.Set(x + 1, y, sf::Color(146, 142, 134));
                canvas.Set(x, y + 1, sf::Color(70, 96, 56));
                canvas.Set(x + 1, y + 1, sf::Color(70, 96, 56));
            }
        }
    }
}

// Mixes two sizes of smooth noise, wide areas and small patches, then adds single-pixel detail. If
// both noises run from 0 to 1, the mix runs from 0.15 to 0.95 and never quite reaches either end
// colour.
void MapPainter::PaintGrass(PixelCanvas& canvas, int x, int y) const {
    const sf::Color dark(58, 122, 56);
    const sf::Color light(106, 170, 76);
    const double broad = SeededRandom::Smooth(seed_, x / 37.0, y / 37.0);
    const double patch = SeededRandom::Smooth(seed_ + 1, x / 7.0, y / 7.0);
    sf::Color color = PixelCanvas::Mix(dark, light, 0.15 + 0.5 * broad + 0.3 * patch);
    const double grain = SeededRandom::Noise(seed_ + 2, x, y);
    // Blades: a dark pixel with a lit tip above it, so the lawn reads as grass, not as noise.
    const double blade = SeededRandom::Noise(seed_ + 3, x, y + 1);
    // Looks at the noise of the pixel below, with the same seed the dark test uses, so each dark
    // pixel gets its light one directly above. The light test comes first: where two blade pixels
    // are stacked, the upper one is lit.
    if (blade > 0.93) {
        color = PixelCanvas::Scaled(color, 1.22);
    } else if (SeededRandom::Noise(seed_ + 3, x, y) > 0.93) {
        color = PixelCanvas::Scaled(color, 0.78);
    } else {
        color = Tinted(color, grain, 0.12);
    }
    canvas.Set(x, y, color);
}

// Works out which board a pixel belongs to and where it lies on it, then multiplies shade upon
// shade. The effects add up: the bottom line of a board at a joint gets both 0.62 and 0.66, about
// 0.41 of its colour.
void MapPainter::PaintPlank(PixelCanvas& canvas, int x, int y) const {
    const int boardHeight = 4;
    const int boardLength = 40;
    const int board = y / boardHeight;
    const int inBoard = y % boardHeight;
    // Each row of boards is shifted by its own amount so the joints don't line up. With an offset
    // of 15, x = 30 becomes 45: piece 1, 5 pixels along.
    const int offset = static_cast<int>(SeededRandom::Noise(seed_ + 10, 0, board) * boardLength);
    const int piece = (x + offset) / boardLength;
    const int along = (x + offset) % boardLength;
    const sf::Color base(176, 124, 76);
    // Keyed by piece and board, so a whole board shares one tone.
    sf::Color color = Tinted(base, SeededRandom::Noise(seed_ + 11, piece, board), 0.24);
    // Grain runs along the board: stretched noise, with the odd darker knot.
    const double grain = SeededRandom::Smooth(seed_ + 12, x / 9.0, y * 1.3);
    color = PixelCanvas::Scaled(color, 0.94 + 0.1 * grain);
    color = Tinted(color, SeededRandom::Noise(seed_ + 13, x, y), 0.05);
    // The range goes up to 60 though a board is only 40 long; a value of 40 or more matches no
    // pixel and leaves that board without a knot.
    const int knotAt = static_cast<int>(SeededRandom::Noise(seed_ + 14, piece, board) * 60);
    if (along == knotAt && inBoard == 1) color = PixelCanvas::Scaled(color, 0.7);
    if (inBoard == 0) color = PixelCanvas::Scaled(color, 1.08);
    if (inBoard == boardHeight - 1) color = PixelCanvas::Scaled(color, 0.62);
    if (along == 0) color = PixelCanvas::Scaled(color, 0.66);
    if ((along == 2 || along == boardLength - 3) && inBoard == 1)
        color = PixelCanvas::Scaled(color, 0.72);  // nail heads at the board ends
    canvas.Set(x, y, color);
}

// Called for floor cells only. Each strip fades with distance from the wall, and where a wall
// stands both above and to the left, the strips overlap and the corner gets darker.
void MapPainter::PaintShadows(PixelCanvas& canvas, int row, int column) const {
    const int x0 = column * Cell;
    const int y0 = row * Cell;
    // The light comes from the upper left: walls throw their shadow down and to the right.
    if (CastsShadow(row - 1, column)) {
        static const sf::Uint8 alphas[] = {110, 70, 40, 18};
        for (int i = 0; i < 4; ++i)
            canvas.BlendRect(x0, y0 + i, Cell, 1, sf::Color(0, 0, 0, alphas[i]));
    }
    if (CastsShadow(row, column - 1)) {
        static const sf::Uint8 alphas[] = {70, 30};
        for (int i = 0; i < 2; ++i)
            canvas.BlendRect(x0 + i, y0, 1, Cell, sf::Color(0, 0, 0, alphas[i]));
    }
}

void MapPainter::PaintWall(PixelCanvas& canvas, int row, int column) const {
    const int x0 = column * Cell;
    const int y0 = row * Cell;
    // These decide where the wall ends: only open sides get an outline or a lit or shaded rim, so
    // neighbouring wall cells merge into one mass.
    const bool north = IsWall(row - 1, column);
    const bool south = IsWall(row + 1, column);
    const bool west = IsWall(row, column - 1);
    const bool east = IsWall(row, column + 1);
    // Seen from above and a little from the front: the top of the wall, and where the ground
    // is in front of it, a band of brick face below that top.
    const int faceTop = south ? Cell : 6;
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            const int gx = x0 + x;
            const int gy = y0 + y;
            sf::Color color;
            if (y < faceTop) {
                // Stones are 8 pixels square, and odd bands shift by half a stone. Map coordinates
                // are used rather than cell ones, so the pattern crosses cell borders unbroken. At
                // gx = 12, gy = 8 the band is 1 and the shifted position 16, which is stone 2 and
                // also a joint.
                const int band = gy / 8;
                const int stone = (gx + (band % 2) * 4) / 8;
                color = Tinted(CapStone, SeededRandom::Noise(seed_ + 20, stone, band), 0.16);
                color = Tinted(color, SeededRandom::Noise(seed_ + 21, gx, gy), 0.08);
                if (gy % 8 == 0 || (gx + (band % 2) * 4) % 8 == 0)
                    color = PixelCanvas::Scaled(CapStone, 0.78);
                else if (gy % 8 == 1 || (gx + (band % 2) * 4) % 8 == 1)
                    color = PixelCanvas::Scaled(color, 1.08);
                // The rims come after the stone pattern so that they replace or shade it.
                if (y == faceTop - 1 && !south) color = PixelCanvas::Scaled(CapStone, 1.18);
                if (!north && y == 1) color = PixelCanvas::Scaled(CapStone, 1.22);
                if (!west && x == 1) color = PixelCanvas::Scaled(color, 1.12);
                if (!east && x == Cell - 2) color = PixelCanvas::Scaled(color, 0.8);
            } else {
                const int faceY = y - faceTop;
                // Courses are three rows high and start at faceY 1. Row 0 is the shaded lip:
                // integer division puts it in course 0, while its remainder is -1, so neither the
                // highlight nor the mortar row matches it.
                const int course = (faceY - 1) / 3;
                const int inCourse = (faceY - 1) % 3;
                // Odd courses shift by half a brick, and each map row by two pixels more, so the
                // upright joints don't repeat from one wall cell to the next.
                const int shifted = gx + (course % 2) * 4 + row * 2;
                const int brick = shifted / 8;
                color =
                    Tinted(Brick, SeededRandom::Noise(seed_ + 22, brick, row * 4 + course), 0.22);
                color = Tinted(color, SeededRandom::Noise(seed_ + 23, gx, gy), 0.1);
                if (inCourse == 0) color = PixelCanvas::Scaled(color, 1.12);
                if (faceY == 0) color = PixelCanvas::Scaled(Mortar, 0.7);  // under the top's lip
                if (inCourse == 2 || shifted % 8 == 0) color = Mortar;
                if (faceY == Cell - faceTop - 1) color = PixelCanvas::Scaled(Mortar, 0.8);
            }
            // Set last so that it wins over stone and brick alike. The south side has no outline;
            // the darkened last row of the brick face ends the wall there.
            if ((!north && y == 0) || (!west && x == 0) || (!east && x == Cell - 1))
                color = Outline;
            canvas.Set(gx, gy, color);
        }
    }
    // Inside corners: where two walls meet around an open diagonal, close the outline there.
    if (north && west && !IsWall(row - 1, column - 1)) canvas.Set(x0, y0, Outline);
    if (north && east && !IsWall(row - 1, column + 1)) canvas.Set(x0 + Cell - 1, y0, Outline);
}

// Fills the opening first and frames it second: the keystone hangs one row lower than the lintel
// and has to cover the filling there. The network door gets the portal, the quit door painted
// leaves, and other doors plain oak.
void MapPainter::PaintDoor(PixelCanvas& canvas, int row, int firstColumn, int length,
                           TileCode code) const {
    const int x0 = firstColumn * Cell;
    const int y0 = row * Cell;
    const int width = length * Cell;
    if (code == TileDoorNetwork) {
        PaintPortal(canvas, x0, y0, width);
        PaintDoorFrame(canvas, x0, y0, width, true);
    } else {
        PaintWoodenLeaves(canvas, x0, y0, width, code == TileDoorQuit);
        PaintDoorFrame(canvas, x0, y0, width, false);
    }
}

// Draws only posts, lintel and keystone and leaves the pixels between them as they are. The colour
// rules run from weak to strong: each later match replaces the earlier one, and the outline comes
// last.
void MapPainter::PaintDoorFrame(PixelCanvas& canvas, int x0, int y0, int width,
                                bool glowing) const {
    const sf::Color stone = glowing ? sf::Color(96, 102, 134) : FrameStone;
    const int middle = width / 2;
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool post = x < 4 || x >= width - 4;
            // Doubled coordinates keep the middle exact between two pixels: for a width of 32 this
            // takes x from 12 to 19, eight columns centred on the door.
            const bool keystone = y < 4 && std::abs(2 * x + 1 - width) <= 7;
            const bool lintel = y < 3 || keystone;
            if (!post && !lintel) continue;
            sf::Color color = Tinted(stone, SeededRandom::Noise(seed_ + 30, x0 + x, y0 + y), 0.14);
            if (post && y > 2 && y % 4 == 2) color = PixelCanvas::Scaled(stone, 0.74);
            if (!post && !keystone && (x + 3) % 9 == 0) color = PixelCanvas::Scaled(stone, 0.74);
            if (y == 1 || x == 1 || x == width - 4) color = PixelCanvas::Scaled(stone, 1.22);
            if (keystone) color = PixelCanvas::Scaled(stone, y == 1 ? 1.3 : 1.1);
            if (x == 3 || x == width - 2) color = PixelCanvas::Scaled(stone, 0.62);
            if (x == 0 || x == width - 1 || y == 0 || (!post && y == (keystone ? 3 : 2)) ||
                (keystone && std::abs(2 * x + 1 - width) == 7) || (post && y == Cell - 1))
                color = Outline;
            canvas.Set(x0 + x, y0 + y, color);
        }
    }
    if (!glowing) return;
    // Glowing runes on the posts and a cold light spilling onto the ground in front.
    const sf::Color rune(120, 236, 255);
    for (int y = 4; y < Cell - 2; y += 4) {
        canvas.Set(x0 + 2, y0 + y, rune);
        canvas.Set(x0 + width - 3, y0 + y, rune);
    }
    canvas.Set(x0 + middle - 1, y0 + 1, rune);
    canvas.Set(x0 + middle, y0 + 1, rune);
    canvas.Set(x0 + middle - 1, y0 + 2, PixelCanvas::Scaled(rune, 0.7));
    canvas.Set(x0 + middle, y0 + 2, PixelCanvas::Scaled(rune, 0.7));
    // Blended upwards into the four pixel rows above the door, weakest furthest away, so the
    // ground or wall there still shows through.
    static const sf::Uint8 alphas[] = {90, 56, 30, 12};
    for (int i = 0; i < 4; ++i)
        for (int x = 0; x < width; ++x)
            canvas.Blend(x0 + x, y0 - 1 - i, sf::Color(80, 190, 255, alphas[i]));
}

// Fills the space between the posts and below the lintel. As in the frame, later colours replace
// earlier ones: the iron bands cross the planks, and the dark gap in the middle cuts through the
// bands so that two leaves remain.
void MapPainter::PaintWoodenLeaves(PixelCanvas& canvas, int x0, int y0, int width,
                                   bool painted) const {
    const sf::Color wood = painted ? sf::Color(168, 48, 44) : Oak;
    const int middle = width / 2;
    for (int y = 3; y < Cell; ++y) {
        for (int x = 4; x < width - 4; ++x) {
            // Planks are five pixels wide, counted from x = 3, which lies under the post. So x = 4
            // to 7 show plank 0, ending in a dark seam at 7, and plank 1 begins with its lit edge
            // at 8.
            const int plank = (x - 3) / 5;
            sf::Color color = Tinted(wood, SeededRandom::Noise(seed_ + 31, plank, 0), 0.2);
            // Sampled quickly across and slowly down, which stretches the grain along the upright
            // planks.
            color = PixelCanvas::Scaled(
                color, 0.92 + 0.14 * SeededRandom::Smooth(seed_ + 32, x * 1.5, (y0 + y) / 5.0));
            if ((x - 3) % 5 == 4) color = PixelCanvas::Scaled(wood, 0.6);
            if ((x - 3) % 5 == 0) color = PixelCanvas::Scaled(color, 1.12);
            if (y == 3) color = PixelCanvas::Scaled(color, 0.5);  // shade under the lintel
            if (y == 6 || y == 12) {
                color = Iron;
                if ((x - 3) % 5 == 2) color = sf::Color(150, 150, 160);  // rivets
            }
            if (x == middle - 1 || x == middle) color = PixelCanvas::Scaled(wood, 0.42);
            if (y == Cell - 1) color = PixelCanvas::Scaled(wood, 0.5);
            canvas.Set(x0 + x, y0 + y, color);
        }
    }
    // Two ring pulls, one on each leaf, beside the middle.
    for (int side : {-5, 3}) {
        const int hx = x0 + middle + side;
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                canvas.Set(hx + dx, y0 + 8 + dy,
                           (dx == 1 && dy == 1) ? PixelCanvas::Scaled(wood, 0.5) : Gold);
        // Darkens the lower right pixel of the ring just drawn, in line with light from the upper
        // left.
        canvas.Set(hx + 2, y0 + 10, PixelCanvas::Scaled(Gold, 0.7));
    }
}

void MapPainter::PaintPortal(PixelCanvas& canvas, int x0, int y0, int width) const {
    const sf::Color deep(18, 22, 84);
    const sf::Color bright(70, 150, 255);
    const sf::Color hot(200, 250, 255);
    for (int y = 3; y < Cell; ++y) {
        for (int x = 4; x < width - 4; ++x) {
            // Brightest in row 9, where it is 1, and falling evenly to both sides; in row 3 about
            // 0.14 is left.
            const double centre = 1.0 - std::abs(y - 9.0) / 7.0;
            // The inner sine bends the outer one's stripes into waves; the result stays between 0
            // and 1.
            const double swirl =
                0.5 + 0.5 * std::sin(x * 0.42 + 2.2 * std::sin(y * 0.55 + x * 0.05));
            // Reaches at most 0.85, so the hottest colour is left to the sparks, which are set to
            // 1.
            double light = 0.25 * centre + 0.6 * swirl * centre;
            if (SeededRandom::Noise(seed_ + 33, x0 + x, y0 + y) > 0.95) light = 1.0;  // sparks
            // Two blends joined at 0.7: both give the bright colour there, so no visible step
            // appears.
            sf::Color color = light < 0.7 ? PixelCanvas::Mix(deep, bright, light / 0.7)
                                          : PixelCanvas::Mix(bright, hot, (light - 0.7) / 0.3);
            canvas.Set(x0 + x, y0 + y, color);
        }
    }
    const sf::Color rune(210, 255, 255);
    int glyph = 0;
    // Places a glyph every 13 pixels while it still fits before the right post. A width of 48
    // gives three, at 8, 21 and 34; a width of 32 gives two.
    for (int gx = 8; gx + 3 < width - 6; gx += 13, ++glyph) {
        // Wraps around when a portal has room for more glyphs than the table holds. Bit 14 is the
        // glyph's top left pixel and bit 0 its bottom right.
        const std::uint16_t bits = RuneGlyphs[glyph % std::size(RuneGlyphs)];
        for (int dy = 0; dy < 5; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                if (bits & (1u << (14 - (dy * 3 + dx))))
                    canvas.Set(x0 + gx + dx, y0 + 7 + dy, rune);
    }
}

// Unlike a door, each leave cell is painted on its own with its own arrow. Its neighbours only
// decide where the stone rim goes, so a row of them shares one rim around a single wide staircase.
void MapPainter::PaintLeave(PixelCanvas& canvas, int row, int column) const {
    const int x0 = column * Cell;
    const int y0 = row * Cell;
    const bool leaveWest = Code(row, column - 1) == TileLeave;
    const bool leaveEast = Code(row, column + 1) == TileLeave;
    // A staircase going down into the dark, with a bright arrow pointing the way out.
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            const bool rimWest = !leaveWest && x < 2;
            const bool rimEast = !leaveEast && x >= Cell - 2;
            sf::Color color;
            if (y < 2 || rimWest || rimEast) {
                color = Tinted(FrameStone, SeededRandom::Noise(seed_ + 34, x0 + x, y0 + y), 0.12);
                if (y == 0 || (rimWest && x == 0) || (rimEast && x == Cell - 1)) color = Outline;
            } else {
                // Steps are three rows high and start below the two rows of rim. Each is 0.21
                // darker than the one before: rows 2 to 4 have the full colour, and step 4, from
                // row 14, is down to 0.16.
                const int step = (y - 2) / 3;
                const int inStep = (y - 2) % 3;
                color = PixelCanvas::Scaled(sf::Color(156, 146, 132), 1.0 - 0.21 * step);
                color = Tinted(color, SeededRandom::Noise(seed_ + 35, x0 + x, y0 + y), 0.08);
                if (inStep == 0) color = PixelCanvas::Scaled(color, 1.15);
                if (inStep == 2) color = PixelCanvas::Scaled(color, 0.55);
            }
            canvas.Set(x0 + x, y0 + y, color);
        }
    }
    const sf::Color arrow(255, 214, 64);
    const sf::Color edge(110, 60, 10);
    // Rows 3 to 8 are a shaft two pixels wide, rows 9 to 13 the head. The head narrows downwards:
    // row 9 covers x from 3 to 12, row 13 only 7 and 8. The 15 centres it between columns 7 and 8.
    auto inArrow = [](int x, int y) {
        if (y >= 3 && y <= 8) return x >= 7 && x <= 8;
        if (y >= 9 && y <= 13) return std::abs(2 * x - 15) <= 2 * (13 - y) + 1;
        return false;
    };
    for (int y = 0; y < Cell; ++y) {
        for (int x = 0; x < Cell; ++x) {
            // Pixels of the arrow are filled, lighter along the top and left. A pixel outside it
            // that touches it above, below or beside becomes the dark edge, which keeps the arrow
            // readable on the lit steps.
            if (inArrow(x, y)) {
                canvas.Set(x0 + x, y0 + y,
                           y == 3 || x == 7 ? PixelCanvas::Scaled(arrow, 1.0)
                                            : PixelCanvas::Scaled(arrow, 0.88));
            } else if (inArrow(x - 1, y) || inArrow(x + 1, y) || inArrow(x, y - 1) ||
                       inArrow(x, y + 1)) {
                canvas.Set(x0 + x, y0 + y, edge);
            }
        }
    }
}

}  // namespace ostrelvale
