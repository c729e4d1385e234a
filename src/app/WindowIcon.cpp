#include "app/WindowIcon.h"

#include <array>
#include <cstddef>

namespace ostrelvale {

namespace {

// One character per pixel, see Palette below.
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

struct PaletteEntry {
    char symbol;
    std::uint8_t r, g, b, a;
};

// The '+' fringe is the outline colour at partial alpha, so the picture blends softly into
// whatever the desktop puts behind it.
constexpr PaletteEntry Palette[] = {
    {'.', 0, 0, 0, 0},          // see-through
    {'+', 40, 24, 30, 96},      // fringe
    {'k', 40, 24, 30, 255},     // outline
    {'H', 170, 112, 62, 255},   // hair, lit
    {'h', 122, 72, 36, 255},    // hair
    {'d', 84, 46, 24, 255},     // hair, shaded
    {'s', 247, 204, 168, 255},  // skin
    {'S', 222, 170, 138, 255},  // skin, shaded
    {'w', 255, 255, 250, 255},  // glint in the eye
    {'e', 52, 40, 36, 255},     // eye
    {'p', 240, 150, 150, 255},  // blush
    {'m', 176, 96, 90, 255},    // mouth
    {'B', 100, 150, 235, 255},  // tunic, lit
    {'b', 52, 104, 200, 255},   // tunic
    {'n', 34, 68, 150, 255},    // tunic, shaded
    {'c', 236, 220, 180, 255},  // collar
    {'y', 232, 190, 70, 255},   // buckle
};

constexpr const PaletteEntry* Find(char symbol) {
    for (const PaletteEntry& entry : Palette)
        if (entry.symbol == symbol) return &entry;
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
            const PaletteEntry* colour = Find(row[column]);
            pixels[at++] = colour->r;
            pixels[at++] = colour->g;
            pixels[at++] = colour->b;
            pixels[at++] = colour->a;
        }
    }
    return pixels;
}

constexpr auto Expanded = Expand();

}  // namespace

const std::uint8_t* WindowIcon::Pixels() {
    return Expanded.data();
}

}  // namespace ostrelvale
