// Spoiled resource files run through the real loading code: the pictures through ImageSet,
// the font through the network console, the song through the program's song opening, each
// taking its bytes from a resource store. Each is refused with one line of ours on the store's
// error stream (standard error in the game), and the library never sees it; a picture is
// decoded within a bound, whatever its data inflates to.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/SongPlayer.h"
#include "resources/PngPicture.h"
#include "resources/ResourceFiles.h"
#include "resources/ResourceFolder.h"
#include "resources/ResourceGuard.h"
#include "resources/ResourceStore.h"
#include "scene/Console.h"
#include "scene/ImageSet.h"
#include "support/SpoiledFiles.h"
#include "support/TestWindow.h"
#include "support/ToldLines.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrelvale;

struct Case {
    std::string kind;    // a kind of spoiled::MakeFile, or "missing"
    std::string file;    // the resource it replaces
    std::string reason;  // part of the refusal line; empty for a file the game takes
    unsigned side = 16;  // the size of a picture the game takes
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.kind << " as " << c.file;
}

const Case Cases[] = {
    // Pictures.
    {"missing", "home.png", "no such file"},
    {"folder", "home.png", "a folder, not a file"},
    {"fifo", "tebrin.png", "not a regular file"},
    {"empty", "console.png", "an empty file"},
    {"png-header", "calvessa.png", "a truncated PNG file (its header is incomplete)"},
    {"truncated-png", "start_screen.png", "a truncated PNG file (it does not end with its IEND"},
    {"random", "home.png", "not a PNG file"},
    {"jpeg", "start_screen.png", "not a PNG file"},
    {"bmp", "tebrin.png", "not a PNG file"},
    {"ogg", "calvessa.png", "not a PNG file"},
    {"huge-png", "home.png", "a PNG file declaring 16384 x 16384 pixels, more than 4096 x 4096"},
    {"png", "console.png", ""},
    // Pictures whose data inflates to more or less than they declare, and the costliest kind
    // of picture the game takes.
    {"png-bomb", "home.png", "a PNG file whose image data holds more than its declared picture"},
    {"png-short-data", "tebrin.png",
     "a PNG file whose image data holds less than its declared picture"},
    {"png-long-data", "calvessa.png",
     "a PNG file whose image data holds more than its declared picture"},
    // Rows of the largest size followed by data inflating to 48 GiB: refused as soon as the
    // data goes past the last row, long before the time limit, which inflating it all exceeds.
    {"png-bomb-4096", "home.png",
     "a PNG file whose image data holds more than its declared picture"},
    {"png-16bit-interlaced", "start_screen.png", "", PngPicture::MaxSide},
    // The font.
    {"missing", "BKANT.TTF", "no such file"},
    {"folder", "BKANT.TTF", "a folder, not a file"},
    {"fifo", "BKANT.TTF", "not a regular file"},
    {"empty", "BKANT.TTF", "an empty file"},
    {"random", "BKANT.TTF", "not a TrueType or OpenType font"},
    {"png", "BKANT.TTF", "not a TrueType or OpenType font"},
    {"wav", "BKANT.TTF", "not a TrueType or OpenType font"},
    // The song.
    {"missing", "song.ogg", "no such file"},
    {"folder", "song.ogg", "a folder, not a file"},
    {"fifo", "song.ogg", "not a regular file"},
    {"empty", "song.ogg", "an empty file"},
    {"random", "song.ogg", "not an Ogg file"},
    {"png", "song.ogg", "not an Ogg file"},
    {"flac-signature", "song.ogg", "not an Ogg file"},
    {"flac", "song.ogg", "not an Ogg file"},
    {"wav", "song.ogg", "not an Ogg file"},
    {"wav-no-format", "song.ogg", "not an Ogg file"},
    {"ogg-truncated", "song.ogg", "a truncated Ogg file"},
    {"ogg-damaged", "song.ogg", "a damaged Ogg file (its first page fails its checksum)"},
    {"ogg-absurd-rate", "song.ogg", "an Ogg Vorbis file declaring 1 channel at 4294967280 Hz"},
    {"ogg-many-channels", "song.ogg", "an Ogg Vorbis file declaring 200 channels at 44100 Hz"},
    {"ogg", "song.ogg", ""},
};

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A field of /proc/self/status, in kB.
long long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
    return -1;
}

// The memory that reading and decoding the picture at path takes, in bytes: measured in a
// child process of its own, from its resident size before to its peak.
long long DecodingPeak(const std::string& path) {
    int channel[2];
    if (::pipe(channel) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        long long grown = -1;
        if (std::ofstream("/proc/self/clear_refs") << "5") {  // the peak starts again from here
            const long long before = StatusKb("VmHWM");
            std::string file;
            PngPicture picture;
            if (ResourceGuard::Read(path, ResourceKind::Picture, file).empty())
                picture.Decode(file);
            grown = (StatusKb("VmHWM") - before) * 1024;
        }
        (void)!::write(channel[1], &grown, sizeof grown);
        ::_exit(0);
    }
    ::close(channel[1]);
    long long grown = -1;
    if (::read(channel[0], &grown, sizeof grown) != sizeof grown) grown = -1;
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return grown;
}

// Each case runs in a scratch working directory holding a copy of the game's resources (the
// tests start in the build directory) with one file spoiled.
class SpoiledResource : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        TestWindow();  // textures need a graphics context
        home_ = fs::current_path();
        char pattern[] = "/tmp/ostrelvale-spoiled-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        scratch_ = pattern;
        fs::copy(home_ / "ressources", scratch_ / "ressources");
        fs::current_path(scratch_);
        const Case& c = GetParam();
        const fs::path target = fs::path("ressources") / c.file;
        fs::remove(target);
        if (c.kind != "missing") {
            ASSERT_TRUE(spoiled::MakeFile(c.kind, target)) << c.kind;
        }
        path_ = ResourceFolder::OfThisRun().PathOf(c.file);
    }

    void TearDown() override {
        fs::current_path(home_);
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    // What the loading code wrote on the store's error stream must be the refusal line alone,
    // or nothing for a file the game takes; nothing goes to standard error of itself.
    void ExpectRefusal(const std::string& errors) const {
        const Case& c = GetParam();
        if (c.reason.empty()) {
            EXPECT_EQ(errors, "");
            return;
        }
        const std::string prefix = "Ostrelvale: cannot load " + path_ + ": " + c.reason;
        EXPECT_EQ(errors.substr(0, prefix.size()), prefix) << errors;
        if (c.file == SongFile) {
            EXPECT_NE(errors.find("; the game plays without music\n"), std::string::npos) << errors;
        }
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.back(), '\n');
    }

    fs::path home_, scratch_;
    std::string path_;
};

TEST_P(SpoiledResource, IsRefusedWithOneLineAndLoadsNothing) {
    const Case& c = GetParam();
    ToldLines errors;  // as standard error says the store's notices
    ResourceStore resources(ResourceFolder::OfThisRun(), errors.queue);
    if (c.file == FontFile) {
        const sf::Texture background = BlankPicture(8, 8);
        Console console;
        ::testing::internal::CaptureStderr();
        ImageSet images;
        images.Load(resources);
        console.Open(background, images.Font());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ExpectRefusal(errors.str());
        EXPECT_TRUE(console.IsOpen());
        EXPECT_EQ(console.Text().getFont()->getInfo().family.empty(), !c.reason.empty());
    } else if (c.file == SongFile) {
        SongPlayer song;
        ::testing::internal::CaptureStderr();
        const bool opened = song.Open(resources);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ExpectRefusal(errors.str());
        EXPECT_EQ(opened, c.reason.empty());
    } else {
        // Whatever a PNG file holds, decoding it takes about its own bytes and 4 bytes for
        // each pixel it declares, never what its data would inflate to.
        std::string file;
        if (ResourceGuard::Read(path_, ResourceKind::Picture, file).empty()) {
            const long long pixels =
                static_cast<long long>(BigEndian32(file, 16)) * BigEndian32(file, 20);
            const long long bound = static_cast<long long>(file.size()) + 4 * pixels + (16 << 20);
            file = {};
            const long long peak = DecodingPeak(path_);
            ASSERT_GE(peak, 0) << "the peak could not be measured";
            EXPECT_LT(peak, bound) << "decoding took " << (peak >> 20) << " MiB";
        }
        ImageSet images;
        ::testing::internal::CaptureStderr();
        images.Load(resources);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        ExpectRefusal(errors.str());
        for (std::size_t i = 0; i < PictureCount; ++i) {
            const sf::Vector2u size = images[static_cast<Picture>(i)].getSize();
            if (PictureFiles[i] != c.file)
                EXPECT_GT(size.x * size.y, 0u) << PictureFiles[i] << " should have loaded";
            else if (c.reason.empty())
                EXPECT_EQ(size, sf::Vector2u(c.side, c.side));
            else
                EXPECT_EQ(size, sf::Vector2u(0, 0)) << "the refused picture stays empty";
        }
        if (c.kind == "png-16bit-interlaced") {
            // Each pixel in its place, from every one of the seven passes.
            const sf::Image shown = images[Picture::StartScreen].copyToImage();
            for (const sf::Vector2u at :
                 {sf::Vector2u(0, 0), sf::Vector2u(4, 0), sf::Vector2u(0, 4), sf::Vector2u(2, 0),
                  sf::Vector2u(0, 2), sf::Vector2u(1, 0), sf::Vector2u(0, 1),
                  sf::Vector2u(4095, 4095), sf::Vector2u(1234, 567)})
                EXPECT_EQ(
                    shown.getPixel(at.x, at.y),
                    sf::Color(static_cast<sf::Uint8>(at.x >> 4), static_cast<sf::Uint8>(at.y >> 4),
                              static_cast<sf::Uint8>((at.x ^ at.y) >> 4)))
                    << at.x << ", " << at.y;
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.kind + "_as_" + info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Table, SpoiledResource, ::testing::ValuesIn(Cases), CaseName);

}  // namespace
