#include "resources/PngPicture.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace ostrelvale {

namespace {

// What the decoder has made so far and what it says when it gives up. It lives outside the
// frame that libpng leaves by a long jump.
struct Decoding {
    explicit Decoding(std::vector<std::uint8_t>& into) : pixels(into) {}

    std::vector<std::uint8_t>& pixels;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool interlaced = false;
    std::size_t rowsExpected = 0;
    std::size_t rowsSeen = 0;
    bool ended = false;
    std::string error;
};

// Where each of the seven passes of Adam7 interlacing puts its pixels.
constexpr png_uint_32 StartX[] = {0, 4, 0, 2, 0, 1, 0}, StepX[] = {8, 8, 4, 4, 2, 2, 1};
constexpr png_uint_32 StartY[] = {0, 0, 4, 0, 2, 0, 1}, StepY[] = {8, 8, 8, 4, 4, 2, 2};

// How much of the file libpng is handed at a time.
constexpr std::size_t Piece = 64 << 10;

// Chunks that are not part of the picture: their contents, compressed text among them, are
// never read.
constexpr png_byte Skipped[] = "iCCP\0iTXt\0sPLT\0tEXt\0zTXt\0eXIf";
constexpr int SkippedCount = 6;

std::size_t Across(png_uint_32 side, int pass, const png_uint_32* start, const png_uint_32* step) {
    return side > start[pass] ? (side - start[pass] + step[pass] - 1) / step[pass] : 0;
}

[[noreturn]] void Fail(png_structp png, png_const_charp message) {
    static_cast<Decoding*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// A warning is about something libpng went past, and the picture stands or falls by its errors,
// except for data after the last row: libpng stops inflating there and warns, and the file is
// refused as one that holds more than its picture.
void Warn(png_structp png, png_const_charp message) {
    if (std::strstr(message, "Extra compress") != nullptr ||
        std::strstr(message, "Truncated compressed data") != nullptr)
        png_error(png, message);
}

void TakeInfo(png_structp png, png_infop info) {
    auto& decoding = *static_cast<Decoding*>(png_get_progressive_ptr(png));
    // Whatever the file holds becomes 8-bit RGBA: palettes and low bit depths expanded,
    // 16-bit samples cut to their high byte, grey made colour, alpha added where there is none.
    // Interlaced rows come pass by pass, each placed by TakeRow.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4)
        png_error(png, "an unexpected row layout");
    decoding.interlaced = png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7;
    decoding.rowsExpected = 0;
    if (!decoding.interlaced)
        decoding.rowsExpected = height;
    else
        for (int pass = 0; pass < 7; ++pass)
            if (Across(width, pass, StartX, StepX) > 0)
                decoding.rowsExpected += Across(height, pass, StartY, StepY);
    decoding.pixels.assign(std::size_t{width} * height * 4, 0);
    decoding.width = width;
    decoding.height = height;
}

void TakeRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
    auto& decoding = *static_cast<Decoding*>(png_get_progressive_ptr(png));
    if (row == nullptr) return;
    const std::size_t rowSize = std::size_t{decoding.width} * 4;
    if (!decoding.interlaced) {
        std::memcpy(decoding.pixels.data() + rowSize * number, row, rowSize);
    } else {
        const std::size_t y = StartY[pass] + std::size_t{number} * StepY[pass];
        const std::size_t across = Across(decoding.width, pass, StartX, StepX);
        std::uint8_t* line = decoding.pixels.data() + rowSize * y;
        for (std::size_t i = 0; i < across; ++i)
            std::memcpy(line + (StartX[pass] + i * StepX[pass]) * 4, row + i * 4, 4);
    }
    ++decoding.rowsSeen;
}

void TakeEnd(png_structp png, png_infop) {
    static_cast<Decoding*>(png_get_progressive_ptr(png))->ended = true;
}

// libpng's progressive reader, handed the file a piece at a time: it inflates the image data
// only as the rows need it, and after the last row it inflates at most one row more before it
// warns, so a file inflating to gigabytes costs no more than its declared rows and one pass
// over its bytes.
// No object with a destructor may live in this frame: libpng leaves it by a long jump.
bool DecodeRows(png_structp png, png_infop info, Decoding& decoding, std::string_view file) {
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_user_limits(png, PngPicture::MaxSide, PngPicture::MaxSide);
    png_set_chunk_malloc_max(png, PngPicture::ChunkLimit);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, Skipped, SkippedCount);
    // What libpng would otherwise pass with a warning is refused: a bad checksum of the image
    // data, or IDAT chunks after its end.
    png_set_benign_errors(png, 0);
    png_set_progressive_read_fn(png, &decoding, TakeInfo, TakeRow, TakeEnd);
    const auto bytes = reinterpret_cast<png_bytep>(const_cast<char*>(file.data()));
    for (std::size_t at = 0; at < file.size() && !decoding.ended; at += Piece)
        png_process_data(png, info, bytes + at, std::min(Piece, file.size() - at));
    if (!decoding.ended) png_error(png, "the file ends early");
    if (decoding.rowsSeen != decoding.rowsExpected) png_error(png, "Not enough image data");
    return true;
}

}  // namespace

std::string PngPicture::Decode(std::string_view file) {
    width_ = height_ = 0;
    pixels_ = {};
    Decoding decoding(pixels_);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &decoding, Fail, Warn);
    if (png == nullptr) return "a PNG file the decoder could not start on";
    png_infop info = png_create_info_struct(png);
    const bool decoded = info != nullptr && DecodeRows(png, info, decoding, file);
    png_destroy_read_struct(&png, &info, nullptr);
    if (decoded) {
        width_ = decoding.width;
        height_ = decoding.height;
        return {};
    }
    pixels_ = {};
    const auto says = [&decoding](const char* text) {
        return decoding.error.find(text) != std::string::npos;
    };
    if (says("Extra compress") || says("Too many IDATs"))
        return "a PNG file whose image data holds more than its declared picture";
    if (says("Not enough compressed data") || says("Not enough image data"))
        return "a PNG file whose image data holds less than its declared picture";
    return "a damaged PNG file (libpng: " +
           (decoding.error.empty() ? "no memory" : decoding.error) + ")";
}

}  // namespace ostrelvale
