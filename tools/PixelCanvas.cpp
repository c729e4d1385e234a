/*
 * Implements the pixel operations that painters share. After construction every write ends in Set
 * and pixel reads go through Get, so the bounds checks there let the loops run over rectangles
 * that overhang the picture. Colour arithmetic is done in double and brought back to bytes by
 * Channel.
 */
#include "PixelCanvas.h"

#include <algorithm>
#include <cmath>

namespace ostrelvale {

namespace {

// Rounds first, then clamps: 254.6 becomes 255, and a brightened 300 stops at 255 instead of
// wrapping to 44.
sf::Uint8 Channel(double value) {
    return static_cast<sf::Uint8>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

PixelCanvas::PixelCanvas(int width, int height, sf::Color fill) : width_(width), height_(height) {
    image_.create(static_cast<unsigned>(width), static_cast<unsigned>(height), fill);
}

sf::Color PixelCanvas::Get(int x, int y) const {
    if (!Contains(x, y)) return sf::Color::Transparent;
    return image_.getPixel(static_cast<unsigned>(x), static_cast<unsigned>(y));
}

void PixelCanvas::Set(int x, int y, sf::Color color) {
    if (Contains(x, y)) image_.setPixel(static_cast<unsigned>(x), static_cast<unsigned>(y), color);
}

void PixelCanvas::Blend(int x, int y, sf::Color color) {
    if (!Contains(x, y) || color.a == 0) return;
    const sf::Color below = Get(x, y);
    const double top = color.a / 255.0;
    const double under = below.a / 255.0 * (1.0 - top);
    const double alpha = top + under;
    // Stored channels are not premultiplied, so the weighted sum is divided by the resulting
    // alpha. A channel of 200 at alpha 51 over an opaque 100 gives 200 * 0.2 + 100 * 0.8 = 120.
    // The early return for zero alpha keeps this divisor above zero.
    auto mixChannel = [&](sf::Uint8 a, sf::Uint8 b) {
        return Channel((a * top + b * under) / alpha);
    };
    Set(x, y,
        sf::Color(mixChannel(color.r, below.r), mixChannel(color.g, below.g),
                  mixChannel(color.b, below.b), Channel(alpha * 255.0)));
}

void PixelCanvas::FillRect(int x, int y, int width, int height, sf::Color color) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) Set(column, row, color);
}

void PixelCanvas::BlendRect(int x, int y, int width, int height, sf::Color color) {
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column) Blend(column, row, color);
}

void PixelCanvas::Paste(const PixelCanvas& source, int x, int y, bool mirrored) {
    for (int row = 0; row < source.Height(); ++row) {
        for (int column = 0; column < source.Width(); ++column) {
            const int from = mirrored ? source.Width() - 1 - column : column;
            // Set rather than Blend: transparent source pixels also replace what lies beneath
            // them.
            Set(x + column, y + row, source.Get(from, row));
        }
    }
}

sf::Color PixelCanvas::Mix(sf::Color from, sf::Color to, double amount) {
    auto mix = [amount](sf::Uint8 a, sf::Uint8 b) { return Channel(a + (b - a) * amount); };
    return sf::Color(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a));
}

sf::Color PixelCanvas::Scaled(sf::Color color, double factor) {
    return sf::Color(Channel(color.r * factor), Channel(color.g * factor),
                     Channel(color.b * factor), color.a);
}

sf::Color PixelCanvas::WithAlpha(sf::Color color, int alpha) {
    color.a = Channel(alpha);
    return color;
}

}  // namespace ostrelvale
