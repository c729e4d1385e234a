#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostrelvale {

// A picture decoded from the bytes of a PNG file into 8-bit RGBA, by Debian's libpng, row by
// row within a fixed bound: beside the decoded pixels (4 bytes a pixel, at most
// MaxSide x MaxSide) it needs only a few rows of its own, whatever the file declares, so a
// 16-bit interlaced picture costs no more than an 8-bit one. The image data is inflated only
// as far as the declared rows need it, and one row beyond: data that inflates to more than the
// declared picture is refused there, unread, so a small file that inflates to gigabytes costs
// no more than its rows and one pass over its bytes. Data that inflates to less is refused too.
// Text, colour profiles and suggested palettes are skipped unread; gamma is not applied.
class PngPicture {
public:
    static constexpr std::uint32_t MaxSide = 4096;
    // The most an ancillary chunk that libpng keeps may take.
    static constexpr std::size_t ChunkLimit = 1 << 20;

    // Why the bytes are no picture; empty when they were decoded.
    std::string Decode(std::string_view file);

    std::uint32_t Width() const { return width_; }
    std::uint32_t Height() const { return height_; }
    // Width x Height pixels of red, green, blue and alpha, rows from the top.
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace ostrelvale
