// Pictures of every colour type and bit depth PNG knows, written by libpng itself, decoded by
// the game's decoder into 8-bit RGBA: one known pixel of each kind must come out right, and an
// interlaced picture of any size must come out whole.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/PngPicture.h"

namespace {

using namespace ostrelvale;

using Rgba = std::array<std::uint8_t, 4>;

// A palette of three colours (two at 1 bit); where a case gives tRNS, the second is partly
// transparent.
constexpr png_color Palette[] = {{1, 2, 3}, {200, 100, 50}, {7, 77, 177}};
constexpr png_byte PaletteAlpha[] = {255, 60};

// A picture in the file's own terms: its samples for each pixel, before any expansion.
struct Written {
    png_uint_32 width, height;
    int colourType, bitDepth;
    bool interlaced;
    std::vector<std::vector<std::vector<unsigned>>> pixels;  // row by row, each its samples
    bool paletteAlpha = false;                               // tRNS on a palette
    std::vector<unsigned> transparent;  // tRNS on grey or colour: the clear samples
};

void Append(png_structp png, png_bytep data, std::size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), size);
}
void Flush(png_structp) {}

// Samples packed as the file holds them: several to a byte below 8 bits, the high byte first
// at 16.
std::vector<png_byte> PackedRow(const Written& picture, const std::vector<unsigned>& samples) {
    std::vector<png_byte> row((samples.size() * unsigned(picture.bitDepth) + 7) / 8, 0);
    std::size_t bit = 0;
    for (const unsigned sample : samples) {
        if (picture.bitDepth == 16) {
            row[bit / 8] = static_cast<png_byte>(sample >> 8);
            row[bit / 8 + 1] = static_cast<png_byte>(sample);
        } else {
            const unsigned shift = 8 - unsigned(picture.bitDepth) - bit % 8;
            row[bit / 8] = static_cast<png_byte>(row[bit / 8] | sample << shift);
        }
        bit += unsigned(picture.bitDepth);
    }
    return row;
}

// The PNG file libpng writes for the picture.
std::string Write(const Written& picture) {
    std::string file;
    std::vector<std::vector<png_byte>> rows;
    for (const auto& pixelRow : picture.pixels) {
        std::vector<unsigned> samples;
        for (const auto& pixel : pixelRow)
            samples.insert(samples.end(), pixel.begin(), pixel.end());
        rows.push_back(PackedRow(picture, samples));
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) pointers.push_back(row.data());

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, Append, Flush);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colourType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (picture.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, Palette, std::min(3, 1 << picture.bitDepth));
        if (picture.paletteAlpha) png_set_tRNS(png, info, PaletteAlpha, 2, nullptr);
    }
    if (!picture.transparent.empty()) {
        png_color_16 clear{};
        if (picture.transparent.size() == 1) {
            clear.gray = static_cast<png_uint_16>(picture.transparent[0]);
        } else {
            clear.red = static_cast<png_uint_16>(picture.transparent[0]);
            clear.green = static_cast<png_uint_16>(picture.transparent[1]);
            clear.blue = static_cast<png_uint_16>(picture.transparent[2]);
        }
        png_set_tRNS(png, info, nullptr, 0, &clear);
    }
    png_write_info(png, info);
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

struct Case {
    const char* what;
    int colourType, bitDepth;
    std::vector<unsigned> known;  // the samples of the pixel at (2, 1)
    std::vector<unsigned> other;  // every other pixel's
    Rgba expected;                // what the known pixel must become
    bool paletteAlpha = false;
    std::vector<unsigned> transparent = {};
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

class PngKinds : public ::testing::TestWithParam<Case> {};

constexpr int Grey = PNG_COLOR_TYPE_GRAY, GreyAlpha = PNG_COLOR_TYPE_GRAY_ALPHA,
              Colour = PNG_COLOR_TYPE_RGB, ColourAlpha = PNG_COLOR_TYPE_RGB_ALPHA,
              Indexed = PNG_COLOR_TYPE_PALETTE;

const Case Kinds[] = {
    {"rgba8", ColourAlpha, 8, {10, 200, 30, 99}, {0, 0, 0, 255}, {10, 200, 30, 99}},
    {"rgb8", Colour, 8, {10, 200, 30}, {1, 1, 1}, {10, 200, 30, 255}},
    {"rgb8_with_a_clear_colour",
     Colour,
     8,
     {10, 200, 30},
     {1, 1, 1},
     {10, 200, 30, 0},
     false,
     {10, 200, 30}},
    {"rgb16", Colour, 16, {0x1234, 0xABCD, 0x00FF}, {0, 0, 0}, {0x12, 0xAB, 0x00, 255}},
    {"rgba16",
     ColourAlpha,
     16,
     {0x1111, 0x2222, 0x3333, 0x8080},
     {0, 0, 0, 0},
     {0x11, 0x22, 0x33, 0x80}},
    {"grey1", Grey, 1, {1}, {0}, {255, 255, 255, 255}},
    {"grey2", Grey, 2, {2}, {0}, {0xAA, 0xAA, 0xAA, 255}},
    {"grey4", Grey, 4, {0xA}, {0}, {0xAA, 0xAA, 0xAA, 255}},
    {"grey8", Grey, 8, {77}, {0}, {77, 77, 77, 255}},
    {"grey8_with_a_clear_grey", Grey, 8, {77}, {0}, {77, 77, 77, 0}, false, {77}},
    {"grey16", Grey, 16, {0xC0DE}, {0}, {0xC0, 0xC0, 0xC0, 255}},
    {"grey_alpha8", GreyAlpha, 8, {90, 128}, {0, 255}, {90, 90, 90, 128}},
    {"grey_alpha16", GreyAlpha, 16, {0x5A00, 0x8000}, {0, 0xFFFF}, {0x5A, 0x5A, 0x5A, 0x80}},
    {"palette1", Indexed, 1, {1}, {0}, {200, 100, 50, 255}},
    {"palette4", Indexed, 4, {1}, {2}, {200, 100, 50, 255}},
    {"palette8", Indexed, 8, {1}, {2}, {200, 100, 50, 255}},
    {"palette4_with_tRNS", Indexed, 4, {1}, {2}, {200, 100, 50, 60}, true},
    {"palette8_with_tRNS", Indexed, 8, {1}, {0}, {200, 100, 50, 60}, true},
};

TEST_P(PngKinds, KnownPixelDecodesToItsRgba) {
    const Case& c = GetParam();
    Written picture{3, 2, c.colourType, c.bitDepth, false, {}, c.paletteAlpha, c.transparent};
    picture.pixels = {{c.other, c.other, c.other}, {c.other, c.other, c.known}};
    const std::string file = Write(picture);
    ASSERT_FALSE(file.empty()) << "libpng could not write the picture";

    PngPicture decoded;
    ASSERT_EQ(decoded.Decode(file), "");
    ASSERT_EQ(decoded.Width(), 3u);
    ASSERT_EQ(decoded.Height(), 2u);
    ASSERT_EQ(decoded.Pixels().size(), 3u * 2 * 4);
    const std::size_t at = (1 * 3 + 2) * 4;
    const Rgba pixel{decoded.Pixels()[at], decoded.Pixels()[at + 1], decoded.Pixels()[at + 2],
                     decoded.Pixels()[at + 3]};
    EXPECT_EQ(pixel, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, PngKinds, ::testing::ValuesIn(Kinds),
                         [](const ::testing::TestParamInfo<Case>& tested) {
                             return std::string(tested.param.what);
                         });

// Every pixel of an interlaced picture lands in its place, however small the picture and so
// however many of the seven passes are empty; the same picture without interlacing for
// comparison.
TEST(PngInterlaced, EverySizeDecodesWhole) {
    for (const bool interlaced : {true, false})
        for (const png_uint_32 width : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 17u})
            for (const png_uint_32 height : {1u, 2u, 3u, 4u, 5u, 8u, 9u, 17u}) {
                Written picture{width, height, ColourAlpha, 8, interlaced, {}, false, {}};
                for (unsigned y = 0; y < height; ++y) {
                    picture.pixels.emplace_back();
                    for (unsigned x = 0; x < width; ++x)
                        picture.pixels.back().push_back({x * 13, y * 11, x ^ y, 200 + x + y});
                }
                PngPicture decoded;
                ASSERT_EQ(decoded.Decode(Write(picture)), "")
                    << width << " x " << height << (interlaced ? ", interlaced" : "");
                ASSERT_EQ(decoded.Pixels().size(), std::size_t{width} * height * 4);
                for (unsigned y = 0; y < height; ++y)
                    for (unsigned x = 0; x < width; ++x) {
                        const std::size_t at = (std::size_t{y} * width + x) * 4;
                        const Rgba pixel{decoded.Pixels()[at], decoded.Pixels()[at + 1],
                                         decoded.Pixels()[at + 2], decoded.Pixels()[at + 3]};
                        ASSERT_EQ(pixel, (Rgba{std::uint8_t(x * 13), std::uint8_t(y * 11),
                                               std::uint8_t(x ^ y), std::uint8_t(200 + x + y)}))
                            << "at " << x << ", " << y << " of " << width << " x " << height
                            << (interlaced ? ", interlaced" : "");
                    }
            }
}

}  // namespace
