#pragma once

#include <SFML/Graphics/Color.hpp>

#include "PixelCanvas.h"
#include "resources/ResourceFiles.h"

namespace ostrelvale {

// What sets one character apart from another on its sheet.
struct CharacterLook {
    SheetGeometry sheet;  // per row the standing picture plus the walking cycle
    sf::Color skin;
    sf::Color hair;
    sf::Color eyes;
    sf::Color clothes;  // tunic or dress
    sf::Color sleeves;
    sf::Color trim;  // belt, collar
    sf::Color legs;
    sf::Color shoes;
    sf::Color cloak;  // alpha 0: no cloak
    bool longHair;
    bool dress;
};

// Draws a character sheet: one row per facing (right, left, down, up), column 0 standing and
// the others one walking cycle. Each frame is FrameWidth x FrameHeight with the feet near the
// bottom, since the game centres a frame on the character and probes the ground below.
class SpritePainter {
    static_assert(HeroSheetGeometry.rows == 4 && CompanionSheetGeometry.rows == 4,
                  "a sheet has one row per facing");

public:
    static constexpr int FrameWidth = 24;
    static constexpr int FrameHeight = 32;
    enum class Facing { Right, Left, Down, Up };

    explicit SpritePainter(const CharacterLook& look) : look_(look) {}

    PixelCanvas PaintSheet() const;
    PixelCanvas PaintFrame(Facing facing, int frame) const;

    static CharacterLook Tebrin();
    static CharacterLook Calvessa();

private:
    void PaintFront(PixelCanvas& canvas, double phase, bool walking, bool back) const;
    void PaintSide(PixelCanvas& canvas, double phase, bool walking) const;

    CharacterLook look_;
};

}  // namespace ostrelvale
