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

#include "ResourceWriter.h"

namespace fs = std::filesystem;

namespace {

const fs::path Built = OSTRELVALE_RESOURCE_DIR;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempDirectory {
public:
    explicit TempDirectory(const std::string& tag)
        : path_(fs::temp_directory_path() /
                ("ostrelvale-" + tag + "-" + std::to_string(std::rand()) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)))) {}
    ~TempDirectory() {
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
    ASSERT_TRUE(ResourceWriter(first.Path().string()).WriteAll(errors)) << errors.str();
    ASSERT_TRUE(ResourceWriter(second.Path().string()).WriteAll(errors)) << errors.str();
    for (const std::string& name : ResourceWriter::FileNames()) {
        const std::string bytes = ReadBytes(first.Path() / name);
        ASSERT_GT(bytes.size(), 100u) << name;
        EXPECT_TRUE(bytes == ReadBytes(second.Path() / name)) << name << " changed between runs";
        EXPECT_TRUE(bytes == ReadBytes(Built / name)) << name << " differs from the build's copy";
    }
}

TEST(ResourceFiles, PicturesAndFontAreWhatTheGameLoads) {
    struct Expected {
        const char* name;
        unsigned width;
        unsigned height;
    };
    const Expected pictures[] = {{"start_screen.png", 640, 480},
                                 {"home.png", 1008, 656},
                                 {"tebrin.png", 8 * 24, 4 * 32},
                                 {"calvessa.png", 5 * 24, 4 * 32},
                                 {"console.png", 640, 28}};
    for (const Expected& picture : pictures) {
        sf::Image image;
        ASSERT_TRUE(image.loadFromFile((Built / picture.name).string())) << picture.name;
        EXPECT_EQ(image.getSize(), sf::Vector2u(picture.width, picture.height)) << picture.name;
    }
    sf::Font font;
    ASSERT_TRUE(font.loadFromFile((Built / "BKANT.TTF").string()));
    EXPECT_EQ(font.getInfo().family, "DejaVu Serif");
    EXPECT_NE(ReadBytes(Built / "BKANT.LICENSE.txt").find("Bitstream"), std::string::npos);
}

TEST(ResourceFiles, SongIsMonoAt44100AndFadesToSilence) {
    sf::InputSoundFile song;
    ASSERT_TRUE(song.openFromFile((Built / "song.ogg").string()));
    EXPECT_EQ(song.getChannelCount(), 1u);
    EXPECT_EQ(song.getSampleRate(), 44100u);
    const double seconds = song.getDuration().asSeconds();
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 90.0);

    std::vector<sf::Int16> samples(static_cast<std::size_t>(song.getSampleCount()));
    samples.resize(song.read(samples.data(), samples.size()));
    ASSERT_GT(samples.size(), 44100u * 30);
    auto loudest = [&](std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(samples[i])));
        return peak;
    };
    auto rms = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(to - from));
    };
    const std::size_t end = samples.size();
    const std::size_t middle = end / 2;
    // Music all the way through the middle, not silence or a single tone burst...
    EXPECT_GT(rms(middle - 44100 * 5, middle + 44100 * 5), 2000.0);
    // ...and a real ending: the last moments die away rather than being cut off.
    const int overall = loudest(0, end);
    EXPECT_LT(loudest(end - 2205, end), overall / 50);
    EXPECT_GT(loudest(end - 44100 * 5, end - 44100 * 3), overall / 10);
}
