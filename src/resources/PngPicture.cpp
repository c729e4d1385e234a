#include "resources/PngPicture.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace ostrelvale {

namespace {

// What the decoder reads from and what it says when it gives up.
struct Source {
    std::string_view file;
    std::size_t at = 0;
    std::string error;
};

void ReadBytes(png_structp png, png_bytep out, std::size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->file.size() - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->file.data() + source->at, count);
    source->at += count;
}

[[noreturn]] void Fail(png_structp png, png_const_charp message) {
    static_cast<Source*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

// A warning is about something libpng went past; the picture stands or falls by its errors.
void Ignore(png_structp, png_const_charp) {}

// Chunks that are not part of the picture: their contents, compressed text among them, are
// never read.
constexpr png_byte Skipped[] = "iCCP\0iTXt\0sPLT\0tEXt\0zTXt\0eXIf";
constexpr int SkippedCount = 6;

}  // namespace

std::string PngPicture::Decode(std::string_view file) {
    width_ = height_ = 0;
    pixels_ = {};
    Source source{file, 0, {}};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, Fail, Ignore);
    if (png == nullptr) return "a PNG file the decoder could not start on";
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &source, ReadBytes);
    const bool decoded = info != nullptr && DecodeRows(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    if (decoded) return {};
    width_ = height_ = 0;
    pixels_ = {};
    const auto says = [&source](const char* text) {
        return source.error.find(text) != std::string::npos;
    };
    if (says("Too much image data") || says("Extra compressed data") || says("Too many IDATs"))
        return "a PNG file whose image data holds more than its declared picture";
    if (says("Not enough image data"))
        return "a PNG file whose image data holds less than its declared picture";
    return "a damaged PNG file (libpng: " + (source.error.empty() ? "no memory" : source.error) +
           ")";
}

// No object with a destructor may live in this frame: libpng leaves it by a long jump.
bool PngPicture::DecodeRows(void* pngPointer, void* infoPointer) {
    const auto png = static_cast<png_structp>(pngPointer);
    const auto info = static_cast<png_infop>(infoPointer);
    if (setjmp(png_jmpbuf(png))) return false;

    png_set_user_limits(png, MaxSide, MaxSide);
    png_set_chunk_malloc_max(png, ChunkLimit);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, Skipped, SkippedCount);
    // What libpng would otherwise pass with a warning is refused: image data that inflates to
    // more than the picture, or IDAT chunks after its end.
    png_set_benign_errors(png, 0);
    png_read_info(png, info);

    // Whatever the file holds becomes 8-bit RGBA: palettes and low bit depths expanded,
    // 16-bit samples cut to their high byte, grey made colour, alpha added where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const std::size_t rowSize = std::size_t{width} * 4;
    if (png_get_rowbytes(png, info) != rowSize) png_error(png, "an unexpected row layout");
    pixels_.resize(rowSize * height);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels_.data() + rowSize * y, nullptr);
    // Reads on to the end: data beyond the last row, extra IDAT chunks and bad checksums fail.
    png_read_end(png, nullptr);
    width_ = width;
    height_ = height;
    return true;
}

}  // namespace ostrelvale
