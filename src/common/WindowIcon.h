#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/Palette.h"

namespace ostrelvale {

// The picture in the window's title bar and task bar: Tebrin's head, built into the program so
// the window has its icon even before any file has been loaded. The generator saves the same
// pixels as the desktop's icon.
class WindowIcon {
public:
    static constexpr unsigned Size = 32;
    // Size * Size * 4 bytes: R, G, B, A per pixel, rows from top to bottom.
    static const std::uint8_t* Pixels();
};

namespace window_icon {

// One character per pixel, see Symbols below.
// clang-format off
constexpr char Picture[WindowIcon::Size][WindowIcon::Size + 1] = {
    "................................",
    "............++++++++............",
    "..........+++kkkkkk+++..........",
    "........+++kkhhhhhhkk+++........",
    ".......++kkhhhhhhHHHHkk++.......",
    "......++khHHHHHHhhhhhhhk++......",
    ".....++khHHHHhhhdhhhhhhhk++.....",
    "....++khhhhhdhhhhhhhdhhhhk++....",
    "....+khhdhhhhhhhhhhhhhhdddk+....",
    "....+khhhhdhhhdhhhdhhhddddk+....",
    "...++khhdhSdhdSdhdSdhdSdddk++...",
    "...+khhhSdsSdSsSdSsSdSsSdddk+...",
    "...+khhdsSssSsssSsssSsssdddk+...",
    "...+khhhssssssssssssssssdddk+...",
    "...+khdhssswesssssswesssdddk+...",
    "...+khhhssseesssssseesssdddk+...",
    "...+khhhssseesssssseesssdddk+...",
    "...++khdssssssssssssssssddk++...",
    "....++kSsppssssssssssppsSk++....",
    ".....+kSssssssssssssssssSk+.....",
    ".....++kSssssssmmssssssSk++.....",
    "......++kSssssssssssssSk++......",
    ".......++kSSssssssssSSk++.......",
    ".......++kkkSSSSSSSSkkk++.......",
    ".......+kBBbbccSSccbbnnk+.......",
    "......++kBBbbbcSScbbbnnk++......",
    ".....++kBBbbbbbccbbbbbnnk++.....",
    "....++kBBbbbbbbnbbbbbbbnnk++....",
    "...++kBBbbbbbbbnbbbbbbbbnnk++...",
    "..++kBBbbbbbbbbyybbbbbbbbnnk++..",
    ".++kBBbbbbbbbbbnbbbbbbbbbbnnk++.",
    ".+kBBbbbbbbbbbbnbbbbbbbbbbbnnk+.",
};
// clang-format on

struct Symbol {
    char symbol;
    Colour colour;
};

// The '+' fringe is the outline colour at partial alpha, so the picture blends softly into
// whatever the desktop puts behind it. Lit and shaded tones are picked by hand: at 32 pixels
// a computed bevel looks muddy.
constexpr Symbol Symbols[] = {
    {'.', {0, 0, 0, 0}},  // see-through
    {'+', {Palette::Ink.r, Palette::Ink.g, Palette::Ink.b, 96}},
    {'k', Palette::Ink},
    {'H', {170, 112, 62}},  // hair, lit
    {'h', Palette::HeroHair},
    {'d', {84, 46, 24}},  // hair, shaded
    {'s', Palette::HeroSkin},
    {'S', {222, 170, 138}},  // skin, shaded
    {'w', Palette::White},
    {'e', Palette::HeroEyes},
    {'p', Palette::Blush},
    {'m', {176, 96, 90}},    // mouth
    {'B', {100, 150, 235}},  // tunic, lit
    {'b', Palette::HeroTunic},
    {'n', {34, 68, 150}},    // tunic, shaded
    {'c', {236, 220, 180}},  // collar
    {'y', Palette::Gold},    // buckle
};

constexpr const Colour* Find(char symbol) {
    for (const Symbol& entry : Symbols)
        if (entry.symbol == symbol) return &entry.colour;
    return nullptr;
}

// Catches a mistyped row at compile time rather than as a stray pixel on screen.
constexpr bool PictureIsWellFormed() {
    for (const auto& row : Picture) {
        for (std::size_t column = 0; column < WindowIcon::Size; ++column)
            if (Find(row[column]) == nullptr) return false;
        if (row[WindowIcon::Size] != '\0') return false;
    }
    return true;
}
static_assert(PictureIsWellFormed(), "every icon row needs exactly Size palette symbols");

constexpr std::array<std::uint8_t, WindowIcon::Size * WindowIcon::Size * 4> Expand() {
    std::array<std::uint8_t, WindowIcon::Size * WindowIcon::Size * 4> pixels{};
    std::size_t at = 0;
    for (const auto& row : Picture) {
        for (std::size_t column = 0; column < WindowIcon::Size; ++column) {
            const Colour* colour = Find(row[column]);
            pixels[at++] = colour->r;
            pixels[at++] = colour->g;
            pixels[at++] = colour->b;
            pixels[at++] = colour->a;
        }
    }
    return pixels;
}

inline constexpr auto Expanded = Expand();

}  // namespace window_icon

inline const std::uint8_t* WindowIcon::Pixels() {
    return window_icon::Expanded.data();
}

}  // namespace ostrelvale
