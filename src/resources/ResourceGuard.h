#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "resources/PngPicture.h"

namespace ostrelvale {

enum class ResourceKind { Picture, Font, Song };

// Reads a resource file once and looks at it before the library that decodes it does. The file
// is opened once, checked to be a regular file of a sane size for its kind and read whole into
// memory; the game decodes from those bytes only, so nothing done to the file afterwards can
// reach it. A file that is not what the game expects is treated as a missing one, with one line
// of ours on the error stream it is handed, instead of reaching a decoder that may crash, hang
// or allocate without bound on it. The examination looks at the file's first bytes and its
// last ones, never more than one Ogg page.
//
// A picture must be a regular PNG file that ends with its IEND chunk and whose IHDR header
// declares at most MaxPictureSide pixels a side; the font a TrueType or OpenType file (or
// collection); the song an Ogg file whose first page is intact and begins a Vorbis stream of
// 1 to 8 channels at 8 to 192 kHz.
class ResourceGuard {
public:
    // The largest real picture is 1008 x 656 (the home map). 4096 x 4096 leaves room for maps
    // four times wider and six times taller, yet bounds a decoded picture at 64 MiB of RGBA and
    // stays within the texture size current GL drivers accept. A picture declaring more is a
    // mistake or an attack: its decoder would allocate width x height x 4 bytes first.
    static constexpr std::uint32_t MaxPictureSide = PngPicture::MaxSide;
    // What OpenAL and the window library can play: mono to 7.1 sound, from telephone quality to
    // the highest studio rate. The library allocates a second of samples (rate x channels) as
    // it opens a song, so the rate is read from the file before the library sees it.
    static constexpr unsigned MinChannels = 1;
    static constexpr unsigned MaxChannels = 8;
    static constexpr std::uint64_t MinSampleRate = 8000;
    static constexpr std::uint64_t MaxSampleRate = 192000;
    // The largest file of each kind: a picture as large as its decoded pixels at the largest
    // size, a font larger than any of the big CJK families, a song of an hour at high quality.
    static constexpr std::size_t MaxPictureFile = std::size_t{MaxPictureSide} * MaxPictureSide * 4;
    static constexpr std::size_t MaxFontFile = 32u << 20;
    static constexpr std::size_t MaxSongFile = 64u << 20;
    // The most bytes examined from the start of a file: the largest possible Ogg page.
    static constexpr std::size_t HeadSize = 27 + 255 + 255 * 255;
    // The bytes examined at its end: a PNG file's IEND chunk.
    static constexpr std::size_t TailSize = 12;
    // The reason given when the library did not load a file the guard admitted; the library's
    // own line above it says more.
    static constexpr std::string_view LibraryFailed = "the library could not read it";

    // Why the file at path may not be loaded; empty when it may, with its bytes in file (which
    // is emptied otherwise). Anything but a regular file (a folder, a FIFO, a device, nothing)
    // is refused before a byte is read, and so is a file larger than its kind allows.
    static std::string Read(const std::string& path, ResourceKind kind, std::string& file);
    static std::size_t MaxFileSize(ResourceKind kind);
    // The same on bytes: the file's first bytes (all of them when it is shorter than HeadSize)
    // and its last TailSize bytes (fewer when the file is shorter).
    static std::string Examine(ResourceKind kind, std::string_view head, std::string_view tail);

    // Whether the game plays sound of this shape.
    static bool SaneAudio(std::uint64_t channels, std::uint64_t sampleRate);
    // Why sound of this shape is refused.
    static std::string AudioReason(std::uint64_t channels, std::uint64_t sampleRate);

    // The checksum of an Ogg page (CRC-32, polynomial 0x04C11DB7, no reflection, initial value
    // 0), computed with the page's own checksum field (bytes 22 to 25) taken as zeros.
    static std::uint32_t OggChecksum(std::string_view page);
};

}  // namespace ostrelvale
