/*
 * Loads a picture, font or song file whole into memory, and refuses it with a reason in words when
 * its size or its opening bytes do not fit its kind. Read opens the file, checks its type and size
 * before allocating, fills the caller's string, then hands views of its start and end to Examine,
 * which picks the check for the kind. An empty reason means the file passed, all the way up the
 * chain. The checks read headers only and decode neither pixels nor sound.
 */
#include "resources/ResourceGuard.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "resources/ReadOnlyFile.h"

namespace ostrelvale {

namespace {

constexpr std::string_view PngSignature("\x89PNG\r\n\x1a\n", 8);
// A PNG file's last chunk: length 0, "IEND", its checksum. Every encoder ends the file with it,
// so a file that ends otherwise was cut short.
constexpr std::string_view PngEnd("\0\0\0\0IEND\xae\x42\x60\x82", 12);
constexpr std::string_view OggSignature = "OggS";
constexpr std::string_view VorbisIdentification("\x01vorbis", 7);
// The first signature needs its length given: it begins with a zero byte, where a view made from
// the bare literal would end, empty.
constexpr std::string_view FontSignatures[] = {
    std::string_view("\0\1\0\0", 4),  // TrueType
    "true",                           // TrueType (Apple)
    "OTTO",                           // OpenType with PostScript outlines
    "ttcf",                           // a collection of either
};

// Goes through unsigned char so that a high byte is not sign-extended: 0x89 gives 137, not
// 4294967177. Nothing here checks the index, so callers test the size first.
std::uint32_t Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}
std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    return Byte(bytes, at) << 24 | Byte(bytes, at + 1) << 16 | Byte(bytes, at + 2) << 8 |
           Byte(bytes, at + 3);
}
// Ogg and Vorbis store numbers low byte first: 44 AC 00 00 reads as 0xAC44, 44100.
std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    return Byte(bytes, at) | Byte(bytes, at + 1) << 8 | Byte(bytes, at + 2) << 16 |
           Byte(bytes, at + 3) << 24;
}

std::string ExaminePicture(std::string_view head, std::string_view tail) {
    if (head.substr(0, PngSignature.size()) != PngSignature) return "not a PNG file";
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height (big-endian), ...
    if (head.size() < 33) return "a truncated PNG file (its header is incomplete)";
    // The 33 bytes are the signature (8), the chunk's length (4), its type (4), its 13 bytes of
    // data and its checksum (4). The length thus stands at 8, the type at 12, the width at 16 and
    // the height at 20.
    if (BigEndian32(head, 8) != 13 || head.substr(12, 4) != "IHDR")
        return "a PNG file that does not begin with its IHDR header";
    const std::uint32_t width = BigEndian32(head, 16);
    const std::uint32_t height = BigEndian32(head, 20);
    if (width == 0 || height == 0) return "a PNG file declaring an empty picture";
    if (width > ResourceGuard::MaxPictureSide || height > ResourceGuard::MaxPictureSide)
        return "a PNG file declaring " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than " + std::to_string(ResourceGuard::MaxPictureSide) + " x " +
               std::to_string(ResourceGuard::MaxPictureSide);
    // The whole view is compared, so the tail must be exactly the file's last 12 bytes; a longer
    // or shorter one never matches.
    if (tail != PngEnd) return "a truncated PNG file (it does not end with its IEND chunk)";
    return {};
}

std::string ExamineFont(std::string_view head) {
    // A head under 4 bytes matches no signature and is called no font. The 12 bytes then asked for
    // are the fixed start of a font's table directory or of a collection's header.
    for (const std::string_view signature : FontSignatures)
        if (head.substr(0, 4) == signature)
            return head.size() < 12 ? "a truncated font file" : std::string();
    return "not a TrueType or OpenType font";
}

// The first Ogg page must begin a Vorbis stream: the audio library takes its channels and rate
// from the identification packet there, and allocates by them as it opens the file.
std::string ExamineSong(std::string_view head) {
    if (head.substr(0, OggSignature.size()) != OggSignature) return "not an Ogg file";
    // Page header: "OggS", version, flags, granule (8), serial (4), sequence (4), checksum (4),
    // segment count, then the segment sizes and the page body.
    constexpr std::size_t HeaderSize = 27;
    if (head.size() < HeaderSize) return "a truncated Ogg file";
    if (head[4] != 0) return "an Ogg file of an unknown version";
    // Flag 0x02 marks the first page of a logical stream.
    if ((Byte(head, 5) & 0x02) == 0) return "an Ogg file that does not begin with a stream";
    const std::size_t segments = Byte(head, 26);
    if (head.size() < HeaderSize + segments) return "a truncated Ogg file";
    std::size_t bodySize = 0, packetSize = 0;
    bool packetComplete = false;
    // A packet is cut into segments of 255 bytes and ends at the first shorter one. Sizes 255, 45,
    // 10 give a body of 310 bytes and a first packet of 300. A page without segments leaves both
    // at 0 and is refused below as holding no Vorbis sound.
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t lacing = Byte(head, HeaderSize + i);
        bodySize += lacing;
        if (!packetComplete) packetSize += lacing;
        if (lacing < 255) packetComplete = true;
    }
    if (head.size() < HeaderSize + segments + bodySize) return "a truncated Ogg file";
    // Cut to the page alone, since the checksum covers its header, segment sizes and body but
    // nothing after them.
    const std::string_view page = head.substr(0, HeaderSize + segments + bodySize);
    // A damaged first page is skipped by the library, which then reads a later one instead.
    if (ResourceGuard::OggChecksum(page) != LittleEndian32(head, 22))
        return "a damaged Ogg file (its first page fails its checksum)";

    // Identification packet: "\x01vorbis", version (4), channels (1), rate (4, little-endian).
    const std::string_view packet = page.substr(HeaderSize + segments, packetSize);
    // 16 bytes reach to the end of the rate: 7 of signature, 4 of version, 1 of channels, 4 of
    // rate.
    if (packet.size() < 16 || packet.substr(0, VorbisIdentification.size()) != VorbisIdentification)
        return "an Ogg file without Vorbis sound";
    const std::uint32_t channels = Byte(packet, 11);
    const std::uint32_t rate = LittleEndian32(packet, 12);
    if (!ResourceGuard::SaneAudio(channels, rate))
        return "an Ogg Vorbis file declaring " + ResourceGuard::AudioReason(channels, rate);
    return {};
}

}  // namespace

std::size_t ResourceGuard::MaxFileSize(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Picture:
            return MaxPictureFile;
        case ResourceKind::Font:
            return MaxFontFile;
        case ResourceKind::Song:
            return MaxSongFile;
    }
    // Reached only by a value outside the enumeration; a limit of 0 makes Read refuse it.
    return 0;
}

std::string ResourceGuard::Read(const std::string& path, ResourceKind kind, std::string& file) {
    file.clear();
    std::string reason;
    {
        ReadOnlyFile opened(path);
        if (!opened.Opened()) {
            if (opened.Error() == ENOENT) return "no such file";
            return std::string("cannot be opened (") + std::strerror(opened.Error()) + ")";
        }
        // Examine must run first, as it fills in the kind and size the later branches test. The
        // size limit comes before the resize below, so an oversized file costs no memory.
        if (!opened.Examine())
            reason = std::string("cannot be examined (") + std::strerror(opened.Error()) + ")";
        else if (opened.What() == ReadOnlyFile::Kind::Folder)
            reason = "a folder, not a file";
        else if (opened.What() != ReadOnlyFile::Kind::Regular)
            reason = "not a regular file";
        else if (opened.Size() == 0)
            reason = "an empty file";
        else if (opened.Size() > MaxFileSize(kind))
            reason = "a file of " + std::to_string(opened.Size()) + " bytes, more than the " +
                     std::to_string(MaxFileSize(kind)) + " a file of its kind may hold";
        if (reason.empty()) {
            file.resize(static_cast<std::size_t>(opened.Size()));
            std::size_t got = 0;
            // One read may bring fewer bytes than asked, so it goes on from where the last
            // stopped. Bytes added to the file after its size was taken are not read.
            while (got < file.size()) {
                const long long count = opened.Read(file.data() + got, file.size() - got);
                if (count < 0) {
                    reason = std::string("cannot be read (") + std::strerror(opened.Error()) + ")";
                    break;
                }
                // Without this stop, a file cut short meanwhile would keep the loop turning
                // forever.
                if (count == 0) {
                    reason = "a file that grew shorter while it was read";
                    break;
                }
                got += static_cast<std::size_t>(count);
            }
        }
    }
    if (reason.empty()) {
        const std::string_view whole(file);
        // The smaller of the two sizes keeps the subtraction from wrapping below zero on a file
        // shorter than the tail; head and tail may then overlap.
        reason = Examine(kind, whole.substr(0, HeadSize),
                         whole.substr(whole.size() - std::min(whole.size(), TailSize)));
    }
    if (!reason.empty()) file = {};
    return reason;
}

std::string ResourceGuard::Examine(ResourceKind kind, std::string_view head,
                                   std::string_view tail) {
    if (head.empty()) return "an empty file";
    switch (kind) {
        case ResourceKind::Picture:
            return ExaminePicture(head, tail);
        case ResourceKind::Font:
            return ExamineFont(head);
        case ResourceKind::Song:
            return ExamineSong(head);
    }
    return "of an unknown kind";
}

bool ResourceGuard::SaneAudio(std::uint64_t channels, std::uint64_t sampleRate) {
    return channels >= MinChannels && channels <= MaxChannels && sampleRate >= MinSampleRate &&
           sampleRate <= MaxSampleRate;
}

std::string ResourceGuard::AudioReason(std::uint64_t channels, std::uint64_t sampleRate) {
    return std::to_string(channels) + (channels == 1 ? " channel at " : " channels at ") +
           std::to_string(sampleRate) + " Hz (the game plays " + std::to_string(MinChannels) +
           " to " + std::to_string(MaxChannels) + " channels at " + std::to_string(MinSampleRate) +
           " to " + std::to_string(MaxSampleRate) + " Hz)";
}

std::uint32_t ResourceGuard::OggChecksum(std::string_view page) {
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Bytes 22 to 25 hold the checksum itself and count as zero, as they did when it was
        // computed.
        const std::uint32_t byte = i >= 22 && i < 26 ? 0 : Byte(page, i);
        crc ^= byte << 24;
        // High bit first, from 0 and with no final inversion, unlike the CRC-32 of PNG. A lone
        // byte 1 starts as 0x01000000, is 0x80000000 after seven shifts, and the eighth leaves
        // 0x04C11DB7.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

}  // namespace ostrelvale
