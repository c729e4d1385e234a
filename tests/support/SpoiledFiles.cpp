#include "support/SpoiledFiles.h"

#include <sys/stat.h>

#include <SFML/Audio/OutputSoundFile.hpp>
#include <SFML/Graphics/Image.hpp>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>

#include "common/ResourceGuard.h"

namespace spoiled {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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
    std::mt19937 random(7);
    for (unsigned y = 0; y < size; ++y)
        for (unsigned x = 0; x < size; ++x)
            image.setPixel(
                x, y,
                sf::Color(static_cast<sf::Uint8>(random()), static_cast<sf::Uint8>(random()), 90));
    const fs::path scratch = path.string() + ".scratch" + extension;
    if (!image.saveToFile(scratch.string())) return {};
    std::string bytes = ReadAll(scratch);
    fs::remove(scratch);
    return bytes;
}

std::string Tone(const fs::path& path, const char* extension) {
    constexpr unsigned Rate = 44100;
    const fs::path scratch = path.string() + ".scratch" + extension;
    {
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

void PutBigEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}
void PutLittleEndian32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The checksum of a PNG chunk: CRC-32 as zlib computes it.
std::uint32_t PngCrc(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

// The tone with the identification header of its first page changed. The page's checksum is
// made valid again unless damaged is asked for.
std::string PatchedTone(const fs::path& path, int channels, std::uint32_t rate, bool damaged) {
    std::string bytes = Tone(path, ".ogg");
    if (bytes.size() < 27) return {};
    const std::size_t segments = static_cast<unsigned char>(bytes[26]);
    const std::size_t packet = 27 + segments;
    std::size_t pageSize = packet;
    for (std::size_t i = 0; i < segments && 27 + i < bytes.size(); ++i)
        pageSize += static_cast<unsigned char>(bytes[27 + i]);
    if (bytes.size() < pageSize || pageSize < packet + 16) return {};
    if (channels > 0) bytes[packet + 11] = static_cast<char>(channels);
    PutLittleEndian32(bytes, packet + 12, rate);
    if (!damaged)
        PutLittleEndian32(
            bytes, 22,
            ostrelvale::ResourceGuard::OggChecksum(std::string_view(bytes).substr(0, pageSize)));
    return bytes;
}

}  // namespace

const std::vector<std::string>& Kinds() {
    static const std::vector<std::string> kinds = {"folder",
                                                   "fifo",
                                                   "empty",
                                                   "random",
                                                   "png",
                                                   "png-header",
                                                   "truncated-png",
                                                   "huge-png",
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
        bytes = Picture(path, 16, ".png").substr(0, 20);
    } else if (kind == "truncated-png") {
        bytes = Picture(path, 64, ".png");
        bytes.resize(bytes.size() / 2);
    } else if (kind == "huge-png") {
        bytes = Picture(path, 16, ".png");
        if (bytes.size() < 33) return false;
        PutBigEndian32(bytes, 16, 16384);
        PutBigEndian32(bytes, 20, 16384);
        PutBigEndian32(bytes, 29, PngCrc(std::string_view(bytes).substr(12, 17)));
    } else if (kind == "jpeg") {
        bytes = Picture(path, 8, ".jpg");
    } else if (kind == "bmp") {
        bytes = Picture(path, 8, ".bmp");
    } else if (kind == "ogg") {
        bytes = Tone(path, ".ogg");
    } else if (kind == "ogg-absurd-rate") {
        bytes = PatchedTone(path, 0, 4294967280u, false);
    } else if (kind == "ogg-many-channels") {
        bytes = PatchedTone(path, 200, 44100, false);
    } else if (kind == "ogg-damaged") {
        bytes = PatchedTone(path, 0, 4294967280u, true);
    } else if (kind == "ogg-truncated") {
        bytes = Tone(path, ".ogg").substr(0, 40);
    } else if (kind == "flac-signature") {
        bytes = std::string("fLaC\x80\x00\x00\x22\x10\x00\x10\x00", 12);
    } else if (kind == "flac") {
        bytes = Tone(path, ".flac");
    } else if (kind == "wav") {
        bytes = Tone(path, ".wav");
    } else if (kind == "wav-no-format") {
        const std::string samples(4000, '\x10');
        bytes = "RIFF" + std::string(4, '\0') + "WAVE" + "data" + std::string(4, '\0') + samples;
        PutLittleEndian32(bytes, 4, static_cast<std::uint32_t>(bytes.size() - 8));
        PutLittleEndian32(bytes, 16, static_cast<std::uint32_t>(samples.size()));
    } else {
        return false;
    }
    if (bytes.empty() && kind != "empty") return false;
    return WriteAll(path, bytes);
}

}  // namespace spoiled
