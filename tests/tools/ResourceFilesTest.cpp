/*
 * Checks the resource files on disk, both against a fresh run of the writer and as the game would
 * load them. The first test writes everything into two temporary directories and compares each
 * file with its twin and with the copy in the build's directory. The other two read only the
 * build's copy: one decodes pictures, font and licence and compares sizes with the level layouts
 * and painter constants, the other measures the song's samples. They share nothing but the build
 * path and the byte reader, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "ConsolePainter.h"
#include "ResourceWriter.h"
#include "SpritePainter.h"
#include "map/Levels.h"
#include "resources/ResourceFiles.h"

namespace fs = std::filesystem;

namespace {

using namespace ostrelvale;

const fs::path Built = OSTRELVALE_RESOURCE_DIR;

// A file that can't be opened gives an empty string, not an error, so callers have to check the
// size or content themselves.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds a path only: nothing is created here, and the directory appears when something writes to
// it. The tag and the object's own address keep two live objects in one process apart.
class TempDirectory {
public:
    explicit TempDirectory(const std::string& tag)
        : path_(fs::temp_directory_path() /
                ("ostrelvale-" + tag + "-" + std::to_string(std::rand()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {}
    ~TempDirectory() {
        // The overload with an error code doesn't throw for file system errors, which matters in a
        // destructor; a directory that was never made counts as nothing to remove.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

// Two runs in one process and the separate run the build made must agree byte for byte.
TEST(ResourceFiles, EveryRunWritesTheSameBytesAsTheBuild) {
    const TempDirectory first("first");
    const TempDirectory second("second");
    std::ostringstream errors;
    for (const TempDirectory* run : {&first, &second}) {
        // Stops the test at the first failed run, since comparing half-written directories would
        // only bury the message in errors.
        ASSERT_TRUE(ResourceWriter(run->Path().string())
                        .WriteAll(OSTRELVALE_FONT_FILE, OSTRELVALE_FONT_LICENSE, errors))
            << errors.str();
    }
    for (const std::string_view name : AllResourceFiles()) {
        const std::string bytes = ReadBytes(first.Path() / name);
        // Without this, a file missing from all three places would compare equal as three empty
        // strings.
        ASSERT_GT(bytes.size(), 100u) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the file's name and not two whole
        // binary files.
        EXPECT_TRUE(bytes == ReadBytes(second.Path() / name)) << name << " changed between runs";
        EXPECT_TRUE(bytes == ReadBytes(Built / name)) << name << " differs from the build's copy";
    }
}

TEST(ResourceFiles, PicturesAndFontAreWhatTheGameLoads) {
    struct Expected {
        Picture picture;
        int width;
        int height;
    };
    // A sheet's picture size follows from its grid: frames per row times frame width, rows times
    // frame height.
    const auto sheet = [](Picture picture, SheetGeometry geometry) {
        return Expected{picture, geometry.framesPerRow * SpritePainter::FrameWidth,
                        geometry.rows * SpritePainter::FrameHeight};
    };
    std::vector<Expected> pictures = {
        sheet(Picture::HeroSheet, HeroSheetGeometry),
        sheet(Picture::CompanionSheet, CompanionSheetGeometry),
        {Picture::ConsoleBackground, ConsolePainter::Width, ConsolePainter::Height},
    };
    // Each level's picture must cover its layout exactly, one tile square for each layout cell.
    for (const Level& level : Levels)
        pictures.push_back(
            {level.picture, level.layout->Columns() * TileSize, level.layout->Rows() * TileSize});
    for (const Expected& expected : pictures) {
        const std::string_view name = FileOf(expected.picture);
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile((Built / name).string())) << name;
        EXPECT_EQ(image.getSize(), sf::Vector2u(static_cast<unsigned>(expected.width),
                                                static_cast<unsigned>(expected.height)))
            << name;
    }
    // The start screen fills the view exactly; the home map is larger and scrolls.
    EXPECT_EQ(LevelOf(LevelStart)->layout->Columns() * TileSize, 640);
    EXPECT_EQ(LevelOf(LevelStart)->layout->Rows() * TileSize, 480);
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile((Built / FontFile).string()));
    EXPECT_EQ(font.getInfo().family, "DejaVu Serif");
    EXPECT_NE(ReadBytes(Built / FontLicenceFile).find("Bitstream"), std::string::npos);
}

TEST(ResourceFiles, SongIsMonoAt44100AndFadesToSilence) {
    sf::InputSoundFile song;
    ASSERT_TRUE(song.openFromFile((Built / SongFile).string()));
    EXPECT_EQ(song.getChannelCount(), 1u);
    EXPECT_EQ(song.getSampleRate(), 44100u);
    const double seconds = song.getDuration().asSeconds();
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 90.0);

    std::vector<sf::Int16> samples(static_cast<std::size_t>(song.getSampleCount()));
    // read returns how many samples it really delivered, so the buffer shrinks to that and the
    // checks below never measure unread zeros.
    samples.resize(song.read(samples.data(), samples.size()));
    // Thirty seconds of mono is 1,323,000 samples. That leaves room for the windows below, which
    // reach five seconds either side of the middle and five seconds back from the end.
    ASSERT_GT(samples.size(), 44100u * 30);
    auto loudest = [&](std::size_t from, std::size_t to) {
        int peak = 0;
        // Widened to int before abs, so the lowest sample, -32768, becomes 32768 without overflow.
        for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        return peak;
    };
    auto rms = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        // Summed as double: ten seconds of loud squares would be far too large for an int.
        for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(to - from));
    };
    const std::size_t end = samples.size();
    const std::size_t middle = end / 2;
    // Music all the way through the middle, not silence or a single tone burst...
    EXPECT_GT(rms(middle - 44100 * 5, middle + 44100 * 5), 2000.0);
    // ...and a real ending: the last moments die away rather than being cut off.
    const int overall = loudest(0, end);
    // The last 2205 samples are 50 milliseconds. With an overall peak of 20000, they must stay
    // below 400.
    EXPECT_LT(loudest(end - 2205, end), overall / 50);
    // The stretch from five to three seconds before the end must still be heard, above 2000 for
    // that same peak, so a long silent tail can't pass for a fade.
    EXPECT_GT(loudest(end - 44100 * 5, end - 44100 * 3), overall / 10);
}
