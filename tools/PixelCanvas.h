#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <string>

namespace ostrelvale {

// A picture being painted: an sf::Image plus the few operations all painters share. Works
// without any window or OpenGL context, so the generator runs on a headless build machine.
class PixelCanvas {
public:
    PixelCanvas(int width, int height, sf::Color fill = sf::Color::Transparent);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    // Reads outside the picture give transparent; writes outside are dropped, so shapes may
    // overhang the border.
    sf::Color Get(int x, int y) const;
    void Set(int x, int y, sf::Color color);
    void Blend(int x, int y, sf::Color color);  // "over" with color's alpha
    void FillRect(int x, int y, int width, int height, sf::Color color);
    void BlendRect(int x, int y, int width, int height, sf::Color color);
    // Copies every pixel of source with its top-left corner at (x, y), optionally mirrored.
    void Paste(const PixelCanvas& source, int x, int y, bool mirrored = false);

    const sf::Image& Image() const { return image_; }
    bool Save(const std::string& path) const { return image_.saveToFile(path); }

    static sf::Color Mix(sf::Color from, sf::Color to, double amount);
    static sf::Color Scaled(sf::Color color, double factor);  // brightness, alpha kept
    static sf::Color WithAlpha(sf::Color color, int alpha);

private:
    int width_;
    int height_;
    sf::Image image_;
};

}  // namespace ostrelvale
