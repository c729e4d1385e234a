/*
 * Checks which bytes the guard admits and the exact reason it gives for refusing others; an empty
 * reason means admission. Small builders make PNG heads and Ogg pages in memory, so that a test
 * can change one value and hand the result to Examine as a head and a tail. ReadReason goes
 * through Read and the file system instead. The Ogg builder stamps its pages with the guard's own
 * OggChecksum, which is why one test compares that function with the checksum stored in the game's
 * real song.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "resources/ResourceFiles.h"
#include "resources/ResourceFolder.h"
#include "resources/ResourceGuard.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrelvale;

// Highest byte first, as PNG stores its numbers: 13 becomes 00 00 00 0d. The cast keeps the low
// eight bits of what each shift leaves.
std::string BigEndian(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    return bytes;
}
// Lowest byte first, as Ogg and Vorbis store theirs: 44100, which is 0xAC44, becomes 44 ac 00 00.
std::string LittleEndian(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// A whole IEND chunk: a zero length, the type and its checksum. The count is given because the
// literal begins with NULs, at which a plain conversion would stop and yield an empty string.
const std::string PngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);

// The start of a PNG file up to its IHDR chunk (checksum not checked by the guard).
std::string PngHead(std::uint32_t width, std::uint32_t height) {
    // Makes 33 bytes: 8 of signature, 4 of length, 4 of type, 13 of data and 4 for the checksum.
    // The type thus lies at offset 12, the width at 16 and the height at 20, and the tests that
    // cut or overwrite a head count on these places.
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13) + "IHDR" + BigEndian(width) +
           BigEndian(height) + std::string("\x08\x06\0\0\0", 5) + BigEndian(0);
}

// Joins the head to a proper end, so that the declared size is what decides the answer.
std::string Picture(std::uint32_t width, std::uint32_t height) {
    return ResourceGuard::Examine(ResourceKind::Picture, PngHead(width, height), PngEnd);
}

// An Ogg page beginning a stream, holding the packet, with a valid checksum.
std::string OggPage(const std::string& packet, char flags = 0x02) {
    std::string page = std::string("OggS\0", 5) + flags + std::string(8, '\0') +
                       LittleEndian(0x1234) + LittleEndian(0) + LittleEndian(0);
    page += static_cast<char>(1);
    // The single segment's length must fit below 255: in Ogg an entry of 255 says that the packet
    // goes on in the next segment.
    page += static_cast<char>(packet.size());
    page += packet;
    // Taken once the packet is in place, since it covers the whole page, while the field at offset
    // 22 still holds zeros. Four bytes replace four, so nothing behind them moves.
    const std::string crc = LittleEndian(ResourceGuard::OggChecksum(page));
    page.replace(22, 4, crc);
    return page;
}

// Makes a 30-byte identification packet: 7 of type and name, 4 of version, 1 of channels, 4 of
// rate, 13 zeros and the framing byte. Behind the 28 bytes that OggPage puts first, the rate
// begins at offset 40 of the page.
std::string VorbisHeader(unsigned channels, std::uint32_t rate) {
    return std::string("\x01vorbis", 7) + LittleEndian(0) + static_cast<char>(channels) +
           LittleEndian(rate) + std::string(13, '\0') + "\x01";
}

// The tail is the last 12 bytes, or the whole input when it is shorter. Without the min, 5 bytes
// would give 5 - 12, which wraps to a huge unsigned offset, and substr would throw.
std::string Song(const std::string& head) {
    return ResourceGuard::Examine(
        ResourceKind::Song, head,
        head.substr(head.size() - std::min<std::size_t>(12, head.size())));
}

// Why the file may not be loaded; empty when it may.
std::string ReadReason(const std::string& path, ResourceKind kind) {
    std::string file;
    return ResourceGuard::Read(path, kind, file);
}

TEST(ResourceGuard, GameResourcesAreAdmitted) {
    for (const std::string_view file : PictureFiles)
        EXPECT_EQ(ReadReason(ResourceFolder::OfThisRun().PathOf(file), ResourceKind::Picture), "")
            << file;
    EXPECT_EQ(ReadReason(ResourceFolder::OfThisRun().PathOf(FontFile), ResourceKind::Font), "");
    EXPECT_EQ(ReadReason(ResourceFolder::OfThisRun().PathOf(SongFile), ResourceKind::Song), "");
}

TEST(ResourceGuard, OggChecksumAgreesWithTheEncoder) {
    std::ifstream in(ResourceFolder::OfThisRun().PathOf(SongFile), std::ios::binary);
    // A page header of 27 bytes, one segment entry and the 30-byte Vorbis packet. The assertion on
    // byte 26 below guards this size, as more segments would make the page longer than what is
    // read.
    std::string page(27 + 1 + 30, '\0');
    ASSERT_TRUE(in.read(page.data(), static_cast<std::streamsize>(page.size())));
    ASSERT_EQ(page[26], 1) << "the encoder's first page holds one segment";
    // The page is passed with its stored checksum still inside, so the two agree only if
    // OggChecksum counts those four bytes as zero, as Ogg prescribes.
    EXPECT_EQ(ResourceGuard::OggChecksum(page),
              static_cast<std::uint32_t>(static_cast<unsigned char>(page[22]) |
                                         static_cast<unsigned char>(page[23]) << 8 |
                                         static_cast<unsigned char>(page[24]) << 16 |
                                         static_cast<unsigned char>(page[25]) << 24));
}

TEST(ResourceGuard, PicturesAreBoundedPngFiles) {
    EXPECT_EQ(Picture(1008, 656), "");
    EXPECT_EQ(Picture(1, 1), "");
    // The bound itself is admitted on both sides; one pixel more on either is refused.
    EXPECT_EQ(Picture(4096, 4096), "");
    EXPECT_EQ(Picture(4097, 16), "a PNG file declaring 4097 x 16 pixels, more than 4096 x 4096");
    EXPECT_EQ(Picture(16, 4097), "a PNG file declaring 16 x 4097 pixels, more than 4096 x 4096");
    // The largest 32-bit value must be compared and printed as unsigned; as a signed number it
    // would be -1 and slip under the bound.
    EXPECT_EQ(Picture(0xFFFFFFFF, 0xFFFFFFFF),
              "a PNG file declaring 4294967295 x 4294967295 pixels, more than 4096 x 4096");
    EXPECT_EQ(Picture(0, 16), "a PNG file declaring an empty picture");
    const std::string head = PngHead(64, 64);
    EXPECT_EQ(ResourceGuard::Examine(ResourceKind::Picture, head, head.substr(head.size() - 12)),
              "a truncated PNG file (it does not end with its IEND chunk)");
    // One byte short of the 33 that a complete header takes.
    EXPECT_EQ(ResourceGuard::Examine(ResourceKind::Picture, head.substr(0, 32), PngEnd),
              "a truncated PNG file (its header is incomplete)");
    std::string chunk = head;
    chunk.replace(12, 4, "IDAT");
    EXPECT_EQ(ResourceGuard::Examine(ResourceKind::Picture, chunk, PngEnd),
              "a PNG file that does not begin with its IHDR header");
    EXPECT_EQ(ResourceGuard::Examine(ResourceKind::Picture, "\xff\xd8\xff\xe0", "\xff\xd9"),
              "not a PNG file");
    EXPECT_EQ(ResourceGuard::Examine(ResourceKind::Picture, "", ""), "an empty file");
}

TEST(ResourceGuard, FontsAreTrueTypeOrOpenType) {
    const std::string rest(20, '\0');
    for (const std::string& tag : {std::string("\0\1\0\0", 4), std::string("true"),
                                   std::string("OTTO"), std::string("ttcf")}) {
        EXPECT_EQ(ResourceGuard::Examine(ResourceKind::Font, tag + rest, rest), "");
        // The tag alone is a known one but has no table header behind it, so the reason is the
        // length and not the format.
        EXPECT_EQ(ResourceGuard::Examine(ResourceKind::Font, tag, tag), "a truncated font file");
    }
    for (const char* other : {"wOFF", "%!PS-AdobeFont", "\x89PNG", "STARTFONT 2.1"})
        EXPECT_EQ(ResourceGuard::Examine(ResourceKind::Font, other + rest, rest),
                  "not a TrueType or OpenType font");
}

TEST(ResourceGuard, SongsAreOggVorbisOfSaneShape) {
    EXPECT_EQ(Song(OggPage(VorbisHeader(2, 44100))), "");
    EXPECT_EQ(Song(OggPage(VorbisHeader(1, 8000))), "");
    EXPECT_EQ(Song(OggPage(VorbisHeader(8, 192000))), "");
    const std::string shape = " Hz (the game plays 1 to 8 channels at 8000 to 192000 Hz)";
    // From here one value at a time leaves the range. The pages carry valid checksums, so the
    // refusal comes from the declared shape; 0xFFFFFFF0 is printed as 4294967280 and not as a
    // negative rate.
    EXPECT_EQ(Song(OggPage(VorbisHeader(1, 7999))),
              "an Ogg Vorbis file declaring 1 channel at 7999" + shape);
    EXPECT_EQ(Song(OggPage(VorbisHeader(2, 192001))),
              "an Ogg Vorbis file declaring 2 channels at 192001" + shape);
    EXPECT_EQ(Song(OggPage(VorbisHeader(1, 0xFFFFFFF0))),
              "an Ogg Vorbis file declaring 1 channel at 4294967280" + shape);
    EXPECT_EQ(Song(OggPage(VorbisHeader(0, 44100))),
              "an Ogg Vorbis file declaring 0 channels at 44100" + shape);
    EXPECT_EQ(Song(OggPage(VorbisHeader(9, 44100))),
              "an Ogg Vorbis file declaring 9 channels at 44100" + shape);

    EXPECT_EQ(Song(OggPage(VorbisHeader(2, 44100), 0x00)),
              "an Ogg file that does not begin with a stream");
    EXPECT_EQ(Song(OggPage("OpusHead\x01\x02\x38\x01\x80\xbb\0\0\0\0\0")),
              "an Ogg file without Vorbis sound");
    // The packet ends one byte before its rate does (bytes 12 to 15), though the page around it is
    // whole and its checksum valid.
    EXPECT_EQ(Song(OggPage(VorbisHeader(2, 44100).substr(0, 15))),
              "an Ogg file without Vorbis sound");
    std::string damaged = OggPage(VorbisHeader(2, 44100));
    damaged[40] = '\x7f';  // the rate changed, the checksum not
    EXPECT_EQ(Song(damaged), "a damaged Ogg file (its first page fails its checksum)");
    // The checksum is not renewed here either, yet the reason names the version: it must be looked
    // at before the checksum.
    std::string version = OggPage(VorbisHeader(2, 44100));
    version[4] = 1;
    EXPECT_EQ(Song(version), "an Ogg file of an unknown version");

    // Cut anywhere, the page is refused and read no further than it goes.
    const std::string page = OggPage(VorbisHeader(2, 44100));
    for (std::size_t size = 1; size < page.size(); ++size)
        EXPECT_EQ(Song(page.substr(0, size)), size < 4 ? "not an Ogg file" : "a truncated Ogg file")
            << size;

    EXPECT_EQ(Song("fLaC\x80\0\0\x22\x10\0\x10\0"), "not an Ogg file");
    EXPECT_EQ(Song("RIFF\0\0\0\0WAVEdata"), "not an Ogg file");
}

TEST(ResourceGuard, OnlyFilesAreOpened) {
    const ScratchFolder scratch("ostrelvale-guard");
    // With an empty path the names below would be relative, and the folder would be made in the
    // working directory.
    ASSERT_FALSE(scratch.Path().empty());
    fs::create_directories(scratch.Path() / "folder");
    EXPECT_EQ(ReadReason((scratch.Path() / "folder").u8string(), ResourceKind::Song),
              "a folder, not a file");
    EXPECT_EQ(ReadReason((scratch.Path() / "nothing").u8string(), ResourceKind::Font),
              "no such file");
}

// The whole file is read once and examined in memory; a file larger than its kind allows is
// refused before a byte of it is read.
TEST(ResourceGuard, FilesAreReadWholeOnceAndSizedByKind) {
    // In a folder whose name the narrow code page of a Windows player may not write; the bytes
    // that a line end's translation would change are in every PNG file's first eight.
    const ScratchFolder scratch("ostrelvale-large");
    ASSERT_FALSE(scratch.Path().empty());
    const fs::path folder =
        scratch.Path() / fs::u8path("Zo\xc3\xab \xce\xb1\xcf\x81\xcf\x87\xce\xb5\xce\xaf\xce\xb1");
    fs::create_directories(folder);
    const fs::path file = folder / "large.png";
    std::string written = PngHead(640, 480);
    // Four mebibytes of filler that form no PNG chunk. The file is still admitted, because the
    // guard judges the start and the end and leaves the middle to the decoder.
    written += std::string(4 << 20, 'x');
    written += PngEnd;
    {
        // The inner block closes the stream, so the bytes are on disk before Read opens the file.
        std::ofstream out(file, std::ios::binary);
        out << written;
    }
    // Old contents show that Read replaces the string and does not append to it.
    std::string read = "stale";
    EXPECT_EQ(ResourceGuard::Read(file.u8string(), ResourceKind::Picture, read), "");
    EXPECT_TRUE(read == written) << "the bytes read are not the file's";
    // One byte less shifts the last twelve, so they no longer match the IEND chunk.
    fs::resize_file(file, fs::file_size(file) - 1);
    EXPECT_EQ(ResourceGuard::Read(file.u8string(), ResourceKind::Picture, read),
              "a truncated PNG file (it does not end with its IEND chunk)");
    EXPECT_TRUE(read.empty()) << "a refused file's bytes are kept";

    for (const ResourceKind kind :
         {ResourceKind::Picture, ResourceKind::Font, ResourceKind::Song}) {
        // The same file is tried as each kind, though it starts as a PNG: the size is judged
        // before the format, or the font and the song would be refused for their signature.
        const std::size_t limit = ResourceGuard::MaxFileSize(kind);
        fs::resize_file(file, limit + 1);  // sparse: nothing is written
        EXPECT_EQ(ReadReason(file.u8string(), kind),
                  "a file of " + std::to_string(limit + 1) + " bytes, more than the " +
                      std::to_string(limit) + " a file of its kind may hold");
    }
}

}  // namespace
