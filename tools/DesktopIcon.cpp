#include "DesktopIcon.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

#include "common/WindowIcon.h"

namespace ostrelvale {

namespace {

// The window icon's pixel at (x, y), its four bytes R, G, B, A.
const std::uint8_t* Pixel(unsigned x, unsigned y) {
    return WindowIcon::Pixels() + 4 * (y * WindowIcon::Size + x);
}

// The mean of the shrink x shrink square of the window icon at (left, top), its colours
// weighed by their opacity so that the see-through pixels' colour does not show.
sf::Color Mean(unsigned left, unsigned top, unsigned shrink) {
    unsigned red = 0, green = 0, blue = 0, alpha = 0;
    for (unsigned y = top; y < top + shrink; ++y) {
        for (unsigned x = left; x < left + shrink; ++x) {
            const std::uint8_t* p = Pixel(x, y);
            red += unsigned{p[0]} * p[3];
            green += unsigned{p[1]} * p[3];
            blue += unsigned{p[2]} * p[3];
            alpha += p[3];
        }
    }
    if (alpha == 0) return sf::Color::Transparent;
    const unsigned count = shrink * shrink;
    const auto part = [alpha](unsigned sum) {
        return static_cast<std::uint8_t>((sum + alpha / 2) / alpha);
    };
    return sf::Color(part(red), part(green), part(blue),
                     static_cast<std::uint8_t>((alpha + count / 2) / count));
}

// Little-endian, as every number of a Windows icon file.
void Put(std::vector<char>& bytes, std::uint32_t value, unsigned width) {
    for (unsigned i = 0; i < width; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

sf::Image DesktopIcon::Make(unsigned size) {
    const unsigned scale = size < WindowIcon::Size ? 1 : size / WindowIcon::Size;
    const unsigned shrink = size < WindowIcon::Size ? (WindowIcon::Size + size - 1) / size : 1;
    const unsigned drawn = scale * (WindowIcon::Size / shrink);
    const unsigned margin = (size - drawn) / 2;
    sf::Image icon;
    icon.create(size, size, sf::Color::Transparent);
    for (unsigned y = 0; y < drawn; ++y) {
        for (unsigned x = 0; x < drawn; ++x) {
            sf::Color colour;
            if (shrink == 1) {
                const std::uint8_t* p = Pixel(x / scale, y / scale);
                colour = sf::Color(p[0], p[1], p[2], p[3]);
            } else {
                colour = Mean(x * shrink, y * shrink, shrink);
            }
            icon.setPixel(margin + x, margin + y, colour);
        }
    }
    return icon;
}

bool DesktopIcon::SaveWindowsIcon(const std::string& path) {
    // The picture library writes PNG to files alone: each image goes through one beside the
    // icon file, read back and removed.
    const std::string part = path + ".part.png";
    std::vector<std::vector<char>> images;
    for (const unsigned size : WindowsSizes) {
        if (!Make(size).saveToFile(part)) return false;
        std::ifstream in(part, std::ios::binary);
        images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.close();
        std::remove(part.c_str());
        if (images.back().empty()) {
            std::cerr << "cannot read back " << part << '\n';
            return false;
        }
    }
    // The header (reserved, type 1 for an icon, the count), one 16-byte entry per image, then
    // the images in the entries' order.
    std::vector<char> bytes;
    Put(bytes, 0, 2);
    Put(bytes, 1, 2);
    Put(bytes, static_cast<std::uint32_t>(images.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const unsigned size = WindowsSizes[i];
        // A side of 256 is written 0: it does not fit the byte.
        Put(bytes, size % 256, 1);
        Put(bytes, size % 256, 1);
        Put(bytes, 0, 1);   // not a palette picture
        Put(bytes, 0, 1);   // reserved
        Put(bytes, 1, 2);   // colour planes
        Put(bytes, 32, 2);  // bits per pixel
        Put(bytes, static_cast<std::uint32_t>(images[i].size()), 4);
        Put(bytes, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const auto& image : images) bytes.insert(bytes.end(), image.begin(), image.end());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "cannot write " << path << '\n';
        return false;
    }
    return true;
}

}  // namespace ostrelvale
