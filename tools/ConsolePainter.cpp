#include "ConsolePainter.h"

namespace ostrelvale {

PixelCanvas ConsolePainter::Paint() const {
    PixelCanvas canvas(Width, Height);
    const sf::Color top(34, 38, 62, 196);
    const sf::Color bottom(14, 16, 30, 214);
    for (int y = 0; y < Height; ++y)
        canvas.FillRect(0, y, Width, 1, PixelCanvas::Mix(top, bottom, y / double(Height - 1)));
    // Frame: a dark outer line, a lit inner line along the top and left, a shaded one along
    // the bottom and right.
    const sf::Color outer(6, 6, 14, 235);
    const sf::Color lit(150, 164, 214, 150);
    const sf::Color shade(0, 0, 0, 150);
    canvas.FillRect(0, 0, Width, 1, outer);
    canvas.FillRect(0, Height - 1, Width, 1, outer);
    canvas.FillRect(0, 0, 1, Height, outer);
    canvas.FillRect(Width - 1, 0, 1, Height, outer);
    canvas.FillRect(1, 1, Width - 2, 1, lit);
    canvas.FillRect(1, 1, 1, Height - 2, lit);
    canvas.FillRect(1, Height - 2, Width - 2, 1, shade);
    canvas.FillRect(Width - 2, 1, 1, Height - 2, shade);
    // Small gold studs in the corners.
    const sf::Color gold(230, 190, 90, 230);
    for (int x : {4, Width - 6})
        for (int y : {4, Height - 6}) canvas.FillRect(x, y, 2, 2, gold);
    return canvas;
}

}  // namespace ostrelvale
