/*
 * Makes the well-formed, cut short and falsified pictures and sounds that tests ask for by kind.
 * MakeFile puts a folder or a fifo straight on disk; for the other kinds it builds the whole file
 * in a string and hands it to WriteAll. Some strings come from SFML by way of a scratch file, and
 * may then be cut or patched; others are put together chunk by chunk over a zlib stream. A patch
 * to checksummed bytes needs its checksum written again, or a reader that checks it stops before
 * the changed field. A builder that fails returns an empty string, which MakeFile turns into
 * false.
 */
#include "support/SpoiledFiles.h"

#include <sys/stat.h>
#include <zlib.h>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "resources/ResourceGuard.h"

namespace spoiled {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, the same sign of failure the builders
// give.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the path held. An empty string still creates the file, which the "empty" kind
// relies on.
bool WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The library chooses the format by the extension, so each picture or sound is written under
// a scratch name next to its destination, then read back.
std::string Picture(const fs::path& path, unsigned size, const char* extension) {
    sf::Image image;
    image.create(size, size, sf::Color(40, 90, 160));
    // The fixed seed gives the same noise on every run. Noise also compresses badly, so the image
    // data stays long enough for a cut to fall inside it.
    std::mt19937 random(7);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            image.setPixel(
                x, y,
                sf::Color(static_cast<sf::Uint8>(random()), static_cast<sf::Uint8>(random()), 90));
    // The extension has to come last for SFML to see it: "a.dat" is written as
    // "a.dat.scratch.png".
    const fs::path scratch = path.string() + ".scratch" + extension;
    if (!image.saveToFile(scratch.string())) return {};
    std::string bytes = ReadAll(scratch);
    fs::remove(scratch);
    return bytes;
}

// A quarter of a second of a 440 Hz sine in one channel: 44100 / 4 = 11025 samples.
std::string Tone(const fs::path& path, const char* extension) {
    constexpr unsigned Rate = 44100;
    const fs::path scratch = path.string() + ".scratch" + extension;
    {
        // The inner block ends the sound file's life before the scratch is read back; its
        // destructor finishes and closes the file, and without that the tail could be absent.
        sf::OutputSoundFile file;
        if (!file.openFromFile(scratch.string(), Rate, 1)) return {};
        std::vector<sf::Int16> samples(Rate / 4);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<sf::Int16>(8000 * std::sin(2 * M_PI * 440 * double(i) / Rate));
        file.write(samples.data(), samples.size());
    }
    std::string bytes = ReadAll(scratch);
    fs::remove(scratch);
    return bytes;
}

// Overwrites four bytes that must already be there; the string is not grown. 16384 (0x4000)
// becomes 00 00 40 00. PNG and the zlib trailer store numbers this way, Ogg and RIFF the other way
// round.
void PutBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}
void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The checksum of a PNG chunk.
std::uint32_t PngCrc(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

// Lays out length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, hence the substr that skips the first four bytes. The type must be four
// characters long.
std::string Chunk(std::string_view type, std::string_view data) {
    std::string chunk(4, '\0');
    PutBigEndian32(chunk, 0, static_cast<std::uint32_t>(data.size()));
    chunk += type;
    chunk += data;
    chunk += std::string(4, '\0');
    PutBigEndian32(chunk, chunk.size() - 4,
                   PngCrc(std::string_view(chunk).substr(4, 4 + data.size())));
    return chunk;
}

std::string PngHeader(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                      bool interlaced) {
    // Bytes 10 and 11, the compression and filter methods, stay 0, the one value PNG defines for
    // them.
    std::string header(13, '\0');
    PutBigEndian32(header, 0, width);
    PutBigEndian32(header, 4, height);
    header[8] = static_cast<char>(bitDepth);
    header[9] = static_cast<char>(colourType);
    header[12] = interlaced ? 1 : 0;
    return header;
}

// The PNG file of that header and image data, the data in IDAT chunks of a MiB.
std::string PngOf(const std::string& header, std::string_view data) {
    std::string file("\x89PNG\r\n\x1a\n", 8);
    file += Chunk("IHDR", header);
    // Cutting the stream at any byte is allowed, since a reader joins the IDAT chunks before
    // inflating. Empty data yields no IDAT at all.
    for (std::size_t at = 0; at < data.size(); at += 1 << 20)
        file += Chunk("IDAT", data.substr(at, 1 << 20));
    return file + Chunk("IEND", {});
}

// Feeds the bytes to the deflate stream with the flush asked for and appends what comes out.
void DeflateInto(z_stream& stream, std::string_view in, int flush, std::string& data) {
    char out[1 << 16];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    stream.avail_in = static_cast<uInt>(in.size());
    // A full output buffer may mean that more is pending, so deflate is called again with a fresh
    // one. If nothing was left after all, that call adds no bytes and the loop ends.
    do {
        stream.next_out = reinterpret_cast<Bytef*>(out);
        stream.avail_out = sizeof out;
        deflate(&stream, flush);
        data.append(out, sizeof out - stream.avail_out);
    } while (stream.avail_out == 0 || stream.avail_in > 0);
}

// A PNG file of our own making, its image data the zlib stream of what rows() writes: rows()
// is called with a function that takes the inflated bytes piece by piece, so that a stream of
// hundreds of MiB never sits in memory.
using Feed = std::function<void(std::string_view)>;
std::string PngFile(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                    bool interlaced, const std::function<void(const Feed&)>& rows) {
    const std::string header = PngHeader(width, height, bitDepth, colourType, interlaced);
    std::string data;
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) return {};
    const auto deflateSome = [&](std::string_view in, int flush) {
        DeflateInto(stream, in, flush, data);
    };
    rows([&](std::string_view bytes) { deflateSome(bytes, Z_NO_FLUSH); });
    // Finishing comes once, after the last row: it writes the closing block and the checksum of
    // everything fed. Nothing compares the amount fed with the header, so rows() may supply too
    // little or too much.
    deflateSome({}, Z_FINISH);
    deflateEnd(&stream);
    return PngOf(header, data);
}

// Rows of an 8-bit RGBA picture, each a filter byte (none) and its pixels.
void GreyRows(std::uint32_t width, std::uint32_t rows, const Feed& feed) {
    // A row takes 1 + 4 * width bytes, so 257 for a width of 64.
    const std::string row = '\0' + std::string(std::size_t{width} * 4, '\x80');
    for (std::uint32_t y = 0; y < rows; ++y) feed(row);
}

// An 8-bit RGBA picture of side x side whose rows are followed by zeros inflating to
// `surplus` MiB. Deflating that many zeros would take minutes, so a MiB of them is deflated
// once after a full flush, which makes its compressed form stand on its own, and repeated; the
// stream's checksum is then written for what it inflates to.
std::string SurplusPng(std::uint32_t side, std::uint32_t surplus) {
    // The surplus must be at least 1, because the first MiB of zeros is deflated in any case.
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) return {};
    std::string data;
    const auto deflateSome = [&](std::string_view in, int flush) {
        DeflateInto(stream, in, flush, data);
    };
    GreyRows(side, side, [&](std::string_view row) { deflateSome(row, Z_NO_FLUSH); });
    // Ends the rows on a byte boundary and forgets them, so that the zeros deflated next cannot
    // refer back to them. Otherwise the piece could not be repeated.
    deflateSome({}, Z_FULL_FLUSH);
    // At this point it is the Adler-32 of the rows alone; the zeros are added to it by
    // calculation.
    uLong checksum = stream.adler;
    const std::string zeros(1 << 20, '\0');
    const std::size_t before = data.size();
    deflateSome(zeros, Z_FULL_FLUSH);
    const std::string piece = data.substr(before);
    const uLong zerosChecksum =
        adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(zeros.data()),
                static_cast<uInt>(zeros.size()));
    checksum = adler32_combine(checksum, zerosChecksum, static_cast<z_off_t>(zeros.size()));
    data.reserve(data.size() + piece.size() * surplus + 16);
    // Starts at 1 as data already holds the first piece. Each copy joins the checksum through
    // adler32_combine, which needs only the two sums and the second length, not the zeros
    // themselves.
    for (std::uint32_t i = 1; i < surplus; ++i) {
        data += piece;
        checksum = adler32_combine(checksum, zerosChecksum, static_cast<z_off_t>(zeros.size()));
    }
    deflateSome({}, Z_FINISH);
    deflateEnd(&stream);
    // The stream saw a single MiB of zeros, so the trailer it wrote covers only that. The last
    // four bytes are replaced by the sum for all the copies.
    PutBigEndian32(data, data.size() - 4, static_cast<std::uint32_t>(checksum));
    return PngOf(PngHeader(side, side, 8, 6, false), data);
}

// A 16-bit RGBA picture in the seven passes of Adam7 interlacing; each pixel's red, green and
// blue say where it is, so a pixel put in the wrong place shows.
void InterlacedRows(std::uint32_t side, const Feed& feed) {
    constexpr std::uint32_t StartX[] = {0, 4, 0, 2, 0, 1, 0}, StepX[] = {8, 8, 4, 4, 2, 2, 1};
    constexpr std::uint32_t StartY[] = {0, 0, 4, 0, 2, 0, 1}, StepY[] = {8, 8, 8, 4, 4, 2, 2};
    // Sized for the last pass, which takes every column, at four samples of two bytes a pixel.
    // Byte 0 is the filter type and stays 0.
    std::string row(1 + std::size_t{side} * 8, '\0');
    for (int pass = 0; pass < 7; ++pass) {
        // A pass without columns has no rows in the file, not even filter bytes, and the unsigned
        // subtraction below would wrap. A pass without lines needs no check, as its loop does not
        // run.
        if (StartX[pass] >= side) continue;
        // Rounds up: for a side of 5 the second pass starts at column 4 with step 8, and (5 - 4 +
        // 7) / 8 gives its one pixel.
        const std::size_t pixels = (side - StartX[pass] + StepX[pass] - 1) / StepX[pass];
        for (std::uint32_t y = StartY[pass]; y < side; y += StepY[pass]) {
            char* at = &row[1];
            for (std::uint32_t x = StartX[pass]; x < side; x += StepX[pass]) {
                // Times 16 spreads positions over the 16-bit range and fits up to a side of 4096.
                // Samples go out high byte first: x = 300 gives 4800, written as 12 C0.
                const std::uint32_t samples[] = {x * 16, y * 16, (x ^ y) * 16, 0xFFFF};
                for (const std::uint32_t sample : samples) {
                    *at++ = static_cast<char>(sample >> 8);
                    *at++ = static_cast<char>(sample & 0xFF);
                }
            }
            feed(std::string_view(row).substr(0, 1 + pixels * 8));
        }
    }
}

// The tone with the identification header of its first page changed. The page's checksum is
// made valid again unless damaged is asked for.
std::string PatchedTone(const fs::path& path, int channels, std::uint32_t rate, bool damaged) {
    std::string bytes = Tone(path, ".ogg");
    if (bytes.size() < 27) return {};
    // An Ogg page starts with 27 fixed bytes, the last of them the number of segments. A table of
    // that many lengths follows, then the packet, so the page size is all of these added up. One
    // segment of 30 bytes puts the packet at 28 and the page's end at 58.
    const std::size_t segments = static_cast<unsigned char>(bytes[26]);
    const std::size_t packet = 27 + segments;
    std::size_t pageSize = packet;
    for (std::size_t i = 0; i < segments && 27 + i < bytes.size(); ++i)
        pageSize += static_cast<unsigned char>(bytes[27 + i]);
    // The rate fills bytes 12 to 15 of the packet, so the page must reach at least 16 bytes into
    // it before anything is patched.
    if (bytes.size() < pageSize || pageSize < packet + 16) return {};
    // Zero channels means that the tone's own count stays; the rate is written in every case.
    if (channels > 0) bytes[packet + 11] = static_cast<char>(channels);
    PutLittleEndian32(bytes, packet + 12, rate);
    // Comes after both patches, since the sum covers them. When skipped, the old sum stays beside
    // the changed bytes.
    if (!damaged)
        PutLittleEndian32(
            bytes, 22,
            ostrelvale::ResourceGuard::OggChecksum(std::string_view(bytes).substr(0, pageSize)));
    return bytes;
}

}  // namespace

// Each name here has its branch in MakeFile, so a new kind has to be added in both places.
const std::vector<std::string>& Kinds() {
    static const std::vector<std::string> kinds = {"folder",
                                                   "fifo",
                                                   "empty",
                                                   "random",
                                                   "png",
                                                   "png-header",
                                                   "truncated-png",
                                                   "huge-png",
                                                   "png-bomb",
                                                   "png-bomb-4096",
                                                   "png-short-data",
                                                   "png-long-data",
                                                   "png-16bit-interlaced",
                                                   "jpeg",
                                                   "bmp",
                                                   "ogg",
                                                   "ogg-absurd-rate",
                                                   "ogg-many-channels",
                                                   "ogg-damaged",
                                                   "ogg-truncated",
                                                   "flac-signature",
                                                   "flac",
                                                   "wav",
                                                   "wav-no-format"};
    return kinds;
}

// Returns false for an unknown kind or when something could not be made. A folder or fifo is also
// refused if the path already exists, whereas a plain file there is overwritten.
bool MakeFile(std::string_view kind, const fs::path& path) {
    std::error_code error;
    if (kind == "folder") return fs::create_directory(path, error);
    if (kind == "fifo") return ::mkfifo(path.c_str(), 0600) == 0;
    std::string bytes;
    if (kind == "empty") {
        bytes = "";
    } else if (kind == "random") {
        std::mt19937 random(2024);
        for (int i = 0; i < 4096; ++i) bytes += static_cast<char>(random());
    } else if (kind == "png") {
        bytes = Picture(path, 16, ".png");
    } else if (kind == "png-header") {
        // Twenty bytes are the signature, the IHDR length and type, and the width; the height is
        // cut off.
        bytes = Picture(path, 16, ".png").substr(0, 20);
    } else if (kind == "truncated-png") {
        bytes = Picture(path, 64, ".png");
        bytes.resize(bytes.size() / 2);
    } else if (kind == "huge-png") {
        bytes = Picture(path, 16, ".png");
        if (bytes.size() < 33) return false;
        // After the 8-byte signature and the chunk's length and type, the width is at 16 and the
        // height at 20. The checksum at 29 covers the 17 bytes from 12 on. The image data remains
        // that of 16 x 16 pixels.
        PutBigEndian32(bytes, 16, 16384);
        PutBigEndian32(bytes, 20, 16384);
        PutBigEndian32(bytes, 29, PngCrc(std::string_view(bytes).substr(12, 17)));
    } else if (kind == "png-bomb") {
        // One pixel declared; its data inflates to 300 MiB.
        bytes = PngFile(1, 1, 8, 6, false, [](const Feed& feed) {
            // The declared pixel needs only these 5 bytes; all the zeros come after it.
            GreyRows(1, 1, feed);
            const std::string zeros(1 << 20, '\0');
            for (int i = 0; i < 300; ++i) feed(zeros);
        });
    } else if (kind == "png-bomb-4096") {
        // 48 << 10 is 49152 MiB, so 48 GiB of zeros follow a complete picture.
        bytes = SurplusPng(ostrelvale::ResourceGuard::MaxPictureSide, 48 << 10);
    } else if (kind == "png-short-data") {
        // One row short: 63 * 257 = 16191 bytes where the header calls for 16448. The next kind
        // has one row too many, 16705.
        bytes = PngFile(64, 64, 8, 6, false, [](const Feed& feed) { GreyRows(64, 63, feed); });
    } else if (kind == "png-long-data") {
        bytes = PngFile(64, 64, 8, 6, false, [](const Feed& feed) { GreyRows(64, 65, feed); });
    } else if (kind == "png-16bit-interlaced") {
        const std::uint32_t side = ostrelvale::ResourceGuard::MaxPictureSide;
        bytes = PngFile(side, side, 16, 6, true,
                        [side](const Feed& feed) { InterlacedRows(side, feed); });
    } else if (kind == "jpeg") {
        bytes = Picture(path, 8, ".jpg");
    } else if (kind == "bmp") {
        bytes = Picture(path, 8, ".bmp");
    } else if (kind == "ogg") {
        bytes = Tone(path, ".ogg");
    } else if (kind == "ogg-absurd-rate") {
        bytes = PatchedTone(path, 0, 4294967280u, false);
    } else if (kind == "ogg-many-channels") {
        // 44100 is the rate the tone already has, so only the channel count changes.
        bytes = PatchedTone(path, 200, 44100, false);
    } else if (kind == "ogg-damaged") {
        bytes = PatchedTone(path, 0, 4294967280u, true);
    } else if (kind == "ogg-truncated") {
        // Cut after the channel count, the packet's byte 11 at offset 28 + 11 = 39, and so before
        // the rate.
        bytes = Tone(path, ".ogg").substr(0, 40);
    } else if (kind == "flac-signature") {
        // The length is given because the bytes contain zeros; without it the string would end
        // after five.
        bytes = std::string("fLaC\x80\x00\x00\x22\x10\x00\x10\x00", 12);
    } else if (kind == "flac") {
        bytes = Tone(path, ".flac");
    } else if (kind == "wav") {
        bytes = Tone(path, ".wav");
    } else if (kind == "wav-no-format") {
        const std::string samples(4000, '\x10');
        bytes = "RIFF" + std::string(4, '\0') + "WAVE" + "data" + std::string(4, '\0') + samples;
        // RIFF counts what follows its own size field: of 4020 bytes in all, 4012. The data
        // chunk's size at 16 is the 4000 bytes of samples, so both sizes are right and only the
        // "fmt " chunk is absent.
        PutLittleEndian32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
        PutLittleEndian32(bytes, 16, static_cast<std::uint32_t>(samples.size()));
    } else {
        return false;
    }
    // Keeps a builder's failure from being written out as an empty file that passes for the kind
    // asked for.
    if (bytes.empty() && kind != "empty") return false;
    return WriteAll(path, bytes);
}

}  // namespace spoiled
