#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/BuildSettings.h"

namespace ostrelvale {

// Every file the game loads, named once: the game opens them (from the folder ResourceFolder
// chooses), the generator writes them, the tests and benchmarks read them.

// The pictures, in the order the game loads them.
enum class Picture : std::size_t {
    StartScreen,
    ConsoleBackground,
    HeroSheet,
    CompanionSheet,
    Home
};
constexpr std::size_t PictureCount = 5;

constexpr std::array<std::string_view, PictureCount> PictureFiles = {
    "start_screen.png", "console.png", "tebrin.png", "calvessa.png", "home.png"};

constexpr std::string_view FileOf(Picture picture) {
    return PictureFiles[static_cast<std::size_t>(picture)];
}

constexpr std::string_view SongFile = "song.ogg";
constexpr std::string_view FontFile = BuildSettings::FontFileName;
constexpr std::string_view FontLicenceFile = "BKANT.LICENSE.txt";

// Every file of the resource folder: the pictures, the song, the font and its licence.
constexpr std::array<std::string_view, PictureCount + 3> AllResourceFiles() {
    std::array<std::string_view, PictureCount + 3> files{};
    for (std::size_t i = 0; i < PictureCount; ++i) files[i] = PictureFiles[i];
    files[PictureCount] = SongFile;
    files[PictureCount + 1] = FontFile;
    files[PictureCount + 2] = FontLicenceFile;
    return files;
}

// A sprite sheet: equal frames in one row per facing (right, left, down, up), the standing
// picture first in each row, then the walking cycle.
struct SheetGeometry {
    int framesPerRow;
    int rows;
    constexpr int Frames() const { return framesPerRow * rows; }
};
constexpr SheetGeometry HeroSheetGeometry{8, 4};
constexpr SheetGeometry CompanionSheetGeometry{5, 4};

}  // namespace ostrelvale
