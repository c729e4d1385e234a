#pragma once

#include <cstdint>

namespace ostrelvale {

// A colour of the game's pictures: red, green, blue and alpha.
struct Colour {
    std::uint8_t r, g, b, a = 255;
};

// The characters' colours, shared by the sprite sheets the generator paints and the window
// icon built into the program, so the hero looks the same in both.
namespace Palette {

constexpr Colour Ink{30, 20, 28};       // outlines
constexpr Colour White{250, 250, 246};  // the glint in an eye
constexpr Colour Gold{240, 200, 80};    // buckles
constexpr Colour Blush{238, 150, 150};

// Tebrin, the hero.
constexpr Colour HeroSkin{247, 204, 168};
constexpr Colour HeroHair{122, 72, 36};  // brown
constexpr Colour HeroEyes{52, 40, 36};
constexpr Colour HeroTunic{52, 104, 200};  // blue
constexpr Colour HeroBelt{112, 70, 36};    // leather
constexpr Colour HeroLegs{84, 80, 96};
constexpr Colour HeroShoes{104, 60, 34};

// Calvessa, the companion.
constexpr Colour CompanionSkin{250, 214, 184};
constexpr Colour CompanionHair{246, 210, 96};  // long and blonde
constexpr Colour CompanionEyes{40, 120, 90};
constexpr Colour CompanionDress{200, 50, 64};  // red
constexpr Colour CompanionSleeves{244, 232, 214};
constexpr Colour CompanionTrim{250, 236, 200};
constexpr Colour CompanionStockings{242, 236, 226};
constexpr Colour CompanionShoes{120, 44, 50};
constexpr Colour CompanionCloak{58, 140, 72};  // green

}  // namespace Palette

}  // namespace ostrelvale
