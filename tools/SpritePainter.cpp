/*
 * Paints a character's animation sheet frame by frame. A shape is a yes-or-no test on pixel
 * coordinates, and the filling helpers try it on each pixel of the canvas. PaintSheet asks
 * PaintFrame for every cell; that turns the frame number into a walk phase, hands it to the front
 * or side painter and adds the outline. Within a frame parts are laid from back to front, later
 * ones overwriting earlier ones, so the order of the calls decides what hides what. The outline
 * has to come after all parts, because it reads the finished silhouette from the alpha channel.
 */
#include "SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "common/Palette.h"

namespace ostrelvale {

namespace {

constexpr double Pi = 3.14159265358979323846;

sf::Color Of(Colour colour) {
    return sf::Color(colour.r, colour.g, colour.b, colour.a);
}

const sf::Color Ink = Of(Palette::Ink);
const sf::Color White = Of(Palette::White);
const sf::Color Gold = Of(Palette::Gold);
const sf::Color Blush = Of(Palette::Blush);

using Shape = std::function<bool(int, int)>;

// The three tones of one material. Fill chooses among them by which neighbours of a pixel lie
// outside the shape.
struct Shades {
    sf::Color light;
    sf::Color base;
    sf::Color dark;
};

// Shadows lean towards violet rather than plain black, which keeps small sprites lively.
Shades ShadesOf(sf::Color base) {
    // Scaling alone would leave a channel of 0 at 0; mixing in a second colour afterwards shifts
    // such channels too.
    return {PixelCanvas::Mix(PixelCanvas::Scaled(base, 1.12), White, 0.12), base,
            PixelCanvas::Mix(PixelCanvas::Scaled(base, 0.62), sf::Color(40, 24, 72), 0.18)};
}

Shades Darker(const Shades& shades) {
    // Moves each tone one step down, so the highlight of a far limb is no brighter than the base
    // colour of the near one.
    return {shades.base, shades.dark, PixelCanvas::Scaled(shades.dark, 0.8)};
}

Shape Ellipse(double cx, double cy, double rx, double ry) {
    return [=](int x, int y) {
        // The test is made at the pixel's centre, hence the 0.5. A centre of 12.0 is the border
        // between columns 11 and 12, so the ellipse covers both sides evenly.
        const double dx = (x + 0.5 - cx) / rx;
        const double dy = (y + 0.5 - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
}

// Both ends are included: left 8 and right 15 make eight columns. A bottom above the top gives an
// empty shape.
Shape Box(int left, int top, int right, int bottom) {
    return [=](int x, int y) { return x >= left && x <= right && y >= top && y <= bottom; };
}

Shape Segment(double ax, double ay, double bx, double by, double radius) {
    return [=](int x, int y) {
        const double px = x + 0.5 - ax;
        const double py = y + 0.5 - ay;
        const double vx = bx - ax;
        const double vy = by - ay;
        const double length = vx * vx + vy * vy;
        // Here length is the squared length, and t is how far along the segment the nearest point
        // lies. Clamping t to 0..1 gives the segment round ends, and a segment of zero length
        // becomes a disc.
        const double t = length > 0 ? std::clamp((px * vx + py * vy) / length, 0.0, 1.0) : 0.0;
        const double dx = px - t * vx;
        const double dy = py - t * vy;
        return dx * dx + dy * dy <= radius * radius;
    };
}

// A shape filled with a bevel: lit on its upper left rim, shaded along its lower right.
void Fill(PixelCanvas& canvas, const Shape& shape, const Shades& shades) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (!shape(x, y)) continue;
            sf::Color color = shades.base;
            // The order of these tests settles the corners: the bottom edge wins over the right
            // edge, and both win over the lit rim. A box three wide and two high gets light,
            // light, mixed on its top row and three dark pixels below. The shape is tested, not
            // the canvas, so parts already painted do not affect the bevel.
            if (!shape(x, y + 1)) {
                color = shades.dark;
            } else if (!shape(x + 1, y)) {
                color = PixelCanvas::Mix(shades.base, shades.dark, 0.6);
            } else if (!shape(x, y - 1) || !shape(x - 1, y)) {
                color = shades.light;
            }
            canvas.Set(x, y, color);
        }
    }
}

// Hair strands and similar markings: only strictly inside the shape, never on its rim.
void Streaks(PixelCanvas& canvas, const Shape& shape, sf::Color color,
             const std::function<bool(int, int)>& where) {
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (where(x, y) && shape(x, y) && shape(x - 1, y) && shape(x + 1, y) &&
                shape(x, y - 1) && shape(x, y + 1))
                canvas.Set(x, y, color);
}

// A thin dark line around a part where it lies over another part, so an arm in front of a
// tunic of the same cloth still reads as an arm.
void Separate(PixelCanvas& canvas, const Shape& shape, sf::Color color) {
    // Transparent pixels are skipped, so the line does not widen the silhouette. Pixels directly
    // below the shape are not tested for either, which leaves its lower end open.
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (!shape(x, y) && canvas.Get(x, y).a != 0 &&
                (shape(x - 1, y) || shape(x + 1, y) || shape(x, y + 1)))
                canvas.Set(x, y, color);
}

// Only where something is already painted, so a detail never pokes out of its part.
void Detail(PixelCanvas& canvas, int x, int y, sf::Color color) {
    if (canvas.Get(x, y).a != 0) canvas.Set(x, y, color);
}

// Every shade of a character's colours, worked out once per frame painted.
struct Tints {
    explicit Tints(const CharacterLook& look)
        : clothes(ShadesOf(look.clothes)),
          sleeves(ShadesOf(look.sleeves)),
          skin(ShadesOf(look.skin)),
          hair(ShadesOf(look.hair)),
          legs(ShadesOf(look.legs)),
          shoes(ShadesOf(look.shoes)),
          cloak(ShadesOf(look.cloak)),
          cloaked(look.cloak.a != 0) {}

    Shades clothes, sleeves, skin, hair, legs, shoes, cloak;
    // Taken from the look's own alpha, because the shades cannot tell: mixing an opaque violet
    // into a transparent colour already gives its dark tone an alpha of about 46 (255 * 0.18).
    bool cloaked;
};

void AddOutline(PixelCanvas& canvas) {
    // Neighbours are read from this copy. Read from the canvas itself, freshly inked pixels would
    // count as painted and the ink would spread across the frame. Diagonal neighbours do not
    // count, which keeps the line thin at corners.
    const PixelCanvas before = canvas;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            if (before.Get(x, y).a != 0) continue;
            if (before.Get(x - 1, y).a || before.Get(x + 1, y).a || before.Get(x, y - 1).a ||
                before.Get(x, y + 1).a)
                canvas.Set(x, y, Ink);
        }
    }
}

int Round(double value) {
    // Halves round away from zero, so 0.5 gives 1 and -0.5 gives -1, and opposite swings stay
    // symmetric.
    return static_cast<int>(std::lround(value));
}

}  // namespace

CharacterLook SpritePainter::Tebrin() {
    CharacterLook look{};
    look.sheet = HeroSheetGeometry;
    look.skin = Of(Palette::HeroSkin);
    look.hair = Of(Palette::HeroHair);
    look.eyes = Of(Palette::HeroEyes);
    look.clothes = Of(Palette::HeroTunic);
    look.sleeves = look.clothes;
    look.trim = Of(Palette::HeroBelt);
    look.legs = Of(Palette::HeroLegs);
    look.shoes = Of(Palette::HeroShoes);
    // Zero alpha is the switch that makes both painters leave out the cloak.
    look.cloak = sf::Color::Transparent;
    look.longHair = false;
    look.dress = false;
    return look;
}

CharacterLook SpritePainter::Calvessa() {
    CharacterLook look{};
    look.sheet = CompanionSheetGeometry;
    look.skin = Of(Palette::CompanionSkin);
    look.hair = Of(Palette::CompanionHair);
    look.eyes = Of(Palette::CompanionEyes);
    look.clothes = Of(Palette::CompanionDress);
    look.sleeves = Of(Palette::CompanionSleeves);
    look.trim = Of(Palette::CompanionTrim);
    look.legs = Of(Palette::CompanionStockings);
    look.shoes = Of(Palette::CompanionShoes);
    look.cloak = Of(Palette::CompanionCloak);
    look.longHair = true;
    look.dress = true;
    return look;
}

PixelCanvas SpritePainter::PaintSheet() const {
    // Sheet row to facing, from the top. The row number indexes this array unchecked, so a sheet
    // may have at most four rows.
    const Facing rows[] = {Facing::Right, Facing::Left, Facing::Down, Facing::Up};
    PixelCanvas sheet(FrameWidth * look_.sheet.framesPerRow, FrameHeight * look_.sheet.rows);
    for (int row = 0; row < look_.sheet.rows; ++row)
        for (int frame = 0; frame < look_.sheet.framesPerRow; ++frame)
            sheet.Paste(PaintFrame(rows[row], frame), frame * FrameWidth, row * FrameHeight);
    return sheet;
}

PixelCanvas SpritePainter::PaintFrame(Facing facing, int frame) const {
    const bool walking = frame > 0;
    // Frame 0 is the standing pose; the others share one full turn. With nine frames per row,
    // frame 1 has phase 0 and frame 8 has 315 degrees, one step short of the start, so the cycle
    // loops without a doubled pose. A single-frame row never reaches the division.
    const double phase = walking ? 2.0 * Pi * (frame - 1) / (look_.sheet.framesPerRow - 1) : 0.0;
    PixelCanvas canvas(FrameWidth, FrameHeight);
    if (facing == Facing::Right || facing == Facing::Left) {
        PaintSide(canvas, phase, walking);
    } else {
        PaintFront(canvas, phase, walking, facing == Facing::Up);
    }
    AddOutline(canvas);
    if (facing != Facing::Left) return canvas;
    PixelCanvas mirrored(FrameWidth, FrameHeight);
    // The finished right-facing picture is flipped whole, outline and bevel included, so a change
    // to PaintSide shows in both rows.
    mirrored.Paste(canvas, 0, 0, true);
    return mirrored;
}

void SpritePainter::PaintFront(PixelCanvas& canvas, double phase, bool walking, bool back) const {
    // Seen from the front a foot stepping forward sits lower in the picture, one stepping back
    // higher, and the foot on its way forward is lifted off the ground.
    const double swing = walking ? std::sin(phase) : 0.0;
    // The cosine tells which way the left foot is moving, since it is the rate of change of the
    // sine. At phase 0 the feet are level and the left one is lifted by Round(1.6) = 2; a quarter
    // turn later the left foot is one row lower, the right one row higher, and neither is lifted.
    const double travel = walking ? std::cos(phase) : 0.0;
    const int stepLeft = Round(swing);
    const int stepRight = -stepLeft;
    const int liftLeft = Round(std::max(0.0, travel) * 1.6);
    const int liftRight = Round(std::max(0.0, -travel) * 1.6);
    // The body sinks a little while the feet are apart.
    const int bob = walking && std::abs(swing) >= 0.5 ? 1 : 0;
    const int armLeft = walking ? Round(-swing * 1.4) : 0;
    const int armRight = -armLeft;

    const Tints tint(look_);

    // Legs and feet.
    const int legWidth = look_.dress ? 1 : 2;
    for (int side = 0; side < 2; ++side) {
        const int lift = side == 0 ? liftLeft : liftRight;
        const int step = side == 0 ? stepLeft : stepRight;
        const int left = side == 0 ? (look_.dress ? 9 : 8) : 13;
        // The shoe takes rows foot - 1 and foot, and the leg ends just above it. Only the top of
        // the leg follows bob, so the leg shortens when the body sinks and the foot keeps its
        // place on the ground.
        const int foot = 29 + step - lift;
        Fill(canvas, Box(left, 23 + bob, left + legWidth, foot - 2), tint.legs);
        Fill(canvas, Box(left, foot - 1, left + 2, foot), tint.shoes);
    }

    // Arms hang beside the body and swing opposite to the legs.
    for (int side = 0; side < 2; ++side) {
        // The bare torso spans columns 7 to 16 at the shoulders, so column 6 and column 17 stay
        // free beside the arms. AddOutline later inks that gap, which sets the arms off from the
        // body.
        const int x = side == 0 ? 4 : 18;
        const int dy = bob + (side == 0 ? armLeft : armRight);
        Fill(canvas, Box(x, 17 + dy, x + 1, 21 + dy), tint.sleeves);
        Fill(canvas, Box(x, 22 + dy, x + 1, 23 + dy), tint.skin);
    }

    // Body: a tunic over the hips, or a dress whose skirt flares out over the knees.
    if (look_.dress) {
        Fill(
            canvas,
            [=](int x, int y) {
                const double dy = y - bob;
                if (dy < 16 || dy > 26) return false;
                // Straight down to the waist, then 0.8 wider on each side per row: columns 7 to 16
                // at row 21 become 3 to 20 at row 26, before bob is added.
                const double half = dy < 21 ? 4.6 : 4.6 + (dy - 21) * 0.8;
                return std::abs(x + 0.5 - 12.0) <= half;
            },
            tint.clothes);
        // Detail ignores transparent pixels, so the loop can cross the whole frame without knowing
        // where the skirt ends.
        for (int x = 0; x < FrameWidth; ++x) {
            Detail(canvas, x, 21 + bob, ShadesOf(look_.trim).dark);
            if (x % 3 == 0) Detail(canvas, x, 26 + bob, tint.clothes.dark);
        }
    } else {
        Fill(
            canvas,
            [=](int x, int y) {
                const double dy = y - bob;
                if (dy < 16 || dy > 25) return false;
                return std::abs(x + 0.5 - 12.0) <= 4.7 + (dy - 16) * 0.14;
            },
            tint.clothes);
        for (int x = 7; x <= 16; ++x) Detail(canvas, x, 22 + bob, look_.trim);
        if (!back) {
            Detail(canvas, 11, 22 + bob, Gold);
            Detail(canvas, 12, 22 + bob, Gold);
            Detail(canvas, 11, 16 + bob, tint.skin.base);
            Detail(canvas, 12, 16 + bob, tint.skin.base);
            Detail(canvas, 11, 17 + bob, tint.skin.dark);
            Detail(canvas, 12, 17 + bob, tint.skin.dark);
            Detail(canvas, 10, 16 + bob, tint.clothes.light);
            Detail(canvas, 13, 16 + bob, tint.clothes.light);
        }
    }

    if (tint.cloaked) {
        // From behind the cape hangs down to row 25, widening from columns 7 to 16 to columns 4 to
        // 19; from the front only a collar of three rows shows. It is filled after arms and body
        // because it lies over the shoulders.
        const Shape cape = [=](int x, int y) {
            const double dy = y - bob;
            if (back) {
                if (dy < 16 || dy > 25) return false;
                return std::abs(x + 0.5 - 12.0) <= 5.2 + (dy - 16) * 0.3;
            }
            if (dy < 16 || dy > 18) return false;
            return std::abs(x + 0.5 - 12.0) <= 5.6 + (dy - 16) * 0.9;
        };
        Fill(canvas, cape, tint.cloak);
        if (back) {
            Streaks(canvas, cape, tint.cloak.dark, [](int x, int) { return x == 9 || x == 14; });
        } else {
            canvas.Set(11, 17 + bob, Gold);
            canvas.Set(12, 17 + bob, Gold);
        }
    }

    // Head, then hair over it: a big round head is what makes the sprite read as chibi.
    const double headY = 9.5 + bob;
    Fill(canvas, Ellipse(12.0, headY, 7.6, 7.0), tint.skin);
    // Slightly larger than the head and a little higher, so hair covers the rim of skin at the
    // crown. The hair shapes below cut this cap off at the hairline.
    const Shape hairCap = Ellipse(12.0, headY - 0.3, 8.2, 7.4);
    if (back) {
        const Shape hairShape = [=](int x, int y) {
            const int dy = y - bob;
            if (look_.longHair) {
                // Long hair keeps its width down to row 14 and then tapers, from columns 5 to 18
                // there to columns 8 to 15 at row 21.
                const double half = 7.0 - std::max(0, dy - 14) * 0.45;
                return hairCap(x, y) || (dy > 8 && dy <= 21 && std::abs(x + 0.5 - 12.0) <= half);
            }
            return hairCap(x, y) && dy <= 14;
        };
        Fill(canvas, hairShape, tint.hair);
        // The integer division moves each strand one column to the left every five rows, so the
        // strands slant instead of falling in straight stripes.
        Streaks(canvas, hairShape, tint.hair.dark,
                [=](int x, int y) { return y - bob > 5 && (x + (y - bob) / 5) % 3 == 0; });
    } else {
        // Extra fringe length per column. Column 7 ends at row 6, column 8 at row 7 and column 9
        // at row 8, which gives a ragged edge that still stays clear of the eyes at row 10. The
        // clamp below must match the 20 entries.
        static const int fringe[] = {0, 1, 2, 1, 0, 2, 1, 0, 1, 2, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1};
        const int locks = look_.longHair ? 16 : 12;
        const Shape hairShape = [=](int x, int y) {
            const int dy = y - bob;
            const bool side = x < 6 || x > 17;
            // Tested before the cap, because these side locks reach past it to columns 3 and 20.
            if (look_.longHair && side && dy >= 6 && dy <= locks && x >= 3 && x <= 20) return true;
            if (!hairCap(x, y)) return false;
            if (side) return dy <= locks;
            return dy <= 6 + fringe[std::clamp(x, 0, 19)];
        };
        Fill(canvas, hairShape, tint.hair);
        // A band of shine across the crown.
        Streaks(canvas, hairShape, tint.hair.light, [=](int x, int y) {
            return y - bob == 3 + (x > 12 ? 1 : 0) && x >= 7 && x <= 14 && x % 4 != 0;
        });
        // Eyes with a spark of light, a touch of blush and a small mouth.
        for (int side = 0; side < 2; ++side) {
            const int x = side == 0 ? 8 : 14;
            // The spark is the upper left pixel in both eyes, not mirrored, in line with the light
            // from the upper left in Fill.
            canvas.Set(x, 10 + bob, White);
            canvas.Set(x + 1, 10 + bob, look_.eyes);
            canvas.Set(x, 11 + bob, look_.eyes);
            canvas.Set(x + 1, 11 + bob, PixelCanvas::Scaled(look_.eyes, 0.6));
            canvas.Set(side == 0 ? 7 : 16, 13 + bob, Blush);
        }
        canvas.Set(11, 14 + bob, PixelCanvas::Scaled(tint.skin.dark, 0.9));
        canvas.Set(12, 14 + bob, PixelCanvas::Scaled(tint.skin.dark, 0.9));
    }
    if (look_.longHair) {
        // A red ribbon tied in the hair.
        const int x = back ? 6 : 16;
        canvas.Set(x, 4 + bob, sf::Color(220, 40, 60));
        canvas.Set(x + 1, 4 + bob, sf::Color(220, 40, 60));
        canvas.Set(x, 5 + bob, sf::Color(160, 24, 44));
        canvas.Set(x + 1, 3 + bob, sf::Color(250, 90, 100));
    }
}

void SpritePainter::PaintSide(PixelCanvas& canvas, double phase, bool walking) const {
    // The figure faces right, so a larger x is forward. Swing places the near foot and stride
    // tells whether it is moving forward, which is when it is lifted. The body sinks while stride
    // is small, that is, while the feet are far apart.
    const double swing = walking ? std::sin(phase) : 0.0;
    const double stride = walking ? std::cos(phase) : 0.0;
    const int bob = walking && std::abs(stride) <= 0.7 ? 1 : 0;
    const int liftNear = Round(std::max(0.0, stride) * 1.6);
    const int liftFar = Round(std::max(0.0, -stride) * 1.6);
    // Hands move against the feet on the same side. A quarter turn in, the near foot is at 15.6
    // and the near hand at 9.2, while the far foot is at 8.4 and the far hand at 14.8.
    const double footNear = 12.0 + 3.6 * swing;
    const double footFar = 12.0 - 3.6 * swing;
    const double handNear = 12.0 - 2.8 * swing;
    const double handFar = 12.0 + 2.8 * swing;

    const Tints tint(look_);

    // The shoulder end is fixed and only the hand end swings. The palm is filled last, so it
    // covers the end of the sleeve and any separating line there.
    auto arm = [&](double hand, const Shades& cloth, const Shades& hands, bool separate) {
        const Shape sleeve = Segment(12.0, 17.5 + bob, hand, 21.0 + bob, 1.1);
        const Shape palm = Ellipse(hand, 22.6 + bob, 1.3, 1.3);
        if (separate) Separate(canvas, sleeve, cloth.dark);
        Fill(canvas, sleeve, cloth);
        Fill(canvas, palm, hands);
    };
    auto leg = [&](double foot, int lift, const Shades& trousers, const Shades& boots) {
        const double ground = 30.5 - lift;
        Fill(canvas, Segment(12.0, 23.0 + bob, foot, ground - 2.0, 1.25), trousers);
        // The shoe reaches one column behind this point and two ahead, which gives it a toe in the
        // walking direction. With foot at 12.0 it covers columns 11 to 14.
        const int fx = Round(foot - 0.5);
        Fill(canvas, Box(fx - 1, Round(ground - 2.5), fx + 2, Round(ground - 1.5)), boots);
    };

    if (tint.cloaked) {
        // The cloak trails behind and flutters a little with each step.
        const double flutter = walking ? 1.0 + 0.8 * std::abs(swing) : 0.0;
        Fill(
            canvas,
            [=](int x, int y) {
                const double dy = y - bob;
                if (dy < 16 || dy > 25) return false;
                // The flutter term grows with depth, so the cloak stays put at the shoulders and
                // swings at the hem. On row 25 the edge lies at 5.9 when standing and at 4.1 in
                // the widest stride.
                const double backEdge = 8.6 - (dy - 16) * 0.3 - flutter * (dy - 16) / 9.0;
                return x + 0.5 >= backEdge && x + 0.5 <= 12.5;
            },
            tint.cloak);
    }
    // Far limbs go first and in darker tones: the clothes then cover their upper ends, and
    // crossing legs can still be told apart.
    arm(handFar, Darker(tint.sleeves), Darker(tint.skin), false);
    leg(footFar, liftFar, Darker(tint.legs), Darker(tint.shoes));
    leg(footNear, liftNear, tint.legs, tint.shoes);
    if (look_.dress) {
        Fill(
            canvas,
            [=](int x, int y) {
                const double dy = y - bob;
                if (dy < 16 || dy > 26) return false;
                // The skirt flares a little more behind than in front: columns 9 to 14 at the
                // waist become 5 to 18 at the hem.
                const double spread = dy < 21 ? 0.0 : (dy - 21) * 0.75;
                return x + 0.5 >= 8.8 - spread && x + 0.5 <= 15.4 + spread * 0.9;
            },
            tint.clothes);
        for (int x = 0; x < FrameWidth; ++x) {
            Detail(canvas, x, 21 + bob, ShadesOf(look_.trim).dark);
            if (x % 3 == 0) Detail(canvas, x, 26 + bob, tint.clothes.dark);
        }
    } else {
        Fill(canvas, Box(8, 16 + bob, 15, 25 + bob), tint.clothes);
        for (int x = 8; x <= 15; ++x) Detail(canvas, x, 22 + bob, look_.trim);
        Detail(canvas, 15, 22 + bob, Gold);
    }
    if (tint.cloaked) Fill(canvas, Box(8, 16 + bob, 14, 18 + bob), tint.cloak);
    // Painted after clothes and collar so that it swings in front of them, with the separating
    // line that the far arm does without.
    arm(handNear, tint.sleeves, tint.skin, true);

    const double headY = 9.5 + bob;
    Fill(canvas, Ellipse(12.4, headY, 7.4, 7.0), tint.skin);
    // Centred slightly behind the head, which leaves more of the face free on the side the figure
    // looks towards.
    const Shape hairCap = Ellipse(12.1, headY - 0.3, 8.1, 7.4);
    static const int fringe[] = {0, 1, 2, 1, 0, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 2, 1, 0, 1, 2, 1};
    const Shape hairShape = [=](int x, int y) {
        const int dy = y - bob;
        if (look_.longHair && dy >= 8 && dy <= 20) {
            // Long hair at the back tapers only from behind: columns 4 to 10 at row 14 become 7 to
            // 10 at row 20.
            const double back = 4.0 + std::max(0, dy - 14) * 0.5;
            if (x + 0.5 >= back && x <= 10) return true;
        }
        if (!hairCap(x, y)) return false;
        // The hairline in three steps: low at the back of the head, up to row 9 over the ear, and
        // a ragged fringe above the face. The ear pixels at column 11, rows 11 and 12, rely on the
        // middle step ending above them.
        if (x <= 10) return dy <= 14;
        if (x <= 12) return dy <= 9;
        return dy <= 6 + fringe[std::clamp(x, 0, 21)] - (x >= 18 ? 1 : 0);
    };
    Fill(canvas, hairShape, tint.hair);
    Streaks(canvas, hairShape, tint.hair.light, [=](int x, int y) {
        return y - bob == 3 + (x > 13 ? 1 : 0) && x >= 8 && x <= 15 && x % 4 != 1;
    });
    Streaks(canvas, hairShape, tint.hair.dark,
            [=](int x, int y) { return y - bob > 8 && x <= 9 && (x + (y - bob) / 4) % 3 == 0; });
    // An ear just in front of the hair, one eye, a hint of mouth and blush.
    canvas.Set(11, 11 + bob, tint.skin.base);
    canvas.Set(11, 12 + bob, tint.skin.dark);
    canvas.Set(16, 10 + bob, White);
    canvas.Set(17, 10 + bob, look_.eyes);
    canvas.Set(16, 11 + bob, look_.eyes);
    canvas.Set(17, 11 + bob, PixelCanvas::Scaled(look_.eyes, 0.6));
    canvas.Set(15, 13 + bob, Blush);
    canvas.Set(18, 14 + bob, PixelCanvas::Scaled(tint.skin.dark, 0.9));
    if (look_.longHair) {
        // The same four ribbon pixels and reds as in PaintFront, so the two places need to change
        // together.
        canvas.Set(8, 4 + bob, sf::Color(220, 40, 60));
        canvas.Set(9, 4 + bob, sf::Color(220, 40, 60));
        canvas.Set(8, 5 + bob, sf::Color(160, 24, 44));
        canvas.Set(9, 3 + bob, sf::Color(250, 90, 100));
    }
}

}  // namespace ostrelvale
