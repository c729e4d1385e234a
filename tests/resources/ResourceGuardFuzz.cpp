// Feeds arbitrary file contents to the resource guard, and a picture it admits to the picture
// decoder, as a spoiled or hostile resource file could be shaped. The first byte chooses the kind
// of resource (its low two bits) and whether the first Ogg page's checksum is made valid first (bit
// 2), so that the fuzzer also reaches what lies behind the checksum; the rest is the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "resources/PngPicture.h"
#include "resources/ResourceGuard.h"

using namespace ostrelvale;

namespace {

std::uint32_t BigEndian32(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Writes a valid checksum into the first page when the bytes hold a whole page header.
void StampOggChecksum(std::string& file) {
    if (file.size() < 27) return;
    std::size_t size = 27 + std::uint8_t(file[26]);
    if (file.size() < size) return;
    for (std::size_t i = 27; i < 27 + std::uint8_t(file[26]); ++i) size += std::uint8_t(file[i]);
    if (file.size() < size) return;
    const std::uint32_t crc = ResourceGuard::OggChecksum(std::string_view(file).substr(0, size));
    for (int i = 0; i < 4; ++i) file[22 + std::size_t(i)] = char(crc >> (8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto kind = static_cast<ResourceKind>(std::min(data[0] & 3, 2));
    std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 4) StampOggChecksum(file);

    const std::string_view whole(file);
    const std::string_view head = whole.substr(0, ResourceGuard::HeadSize);
    const std::string_view tail =
        whole.substr(whole.size() - std::min(whole.size(), ResourceGuard::TailSize));
    const std::string reason = ResourceGuard::Examine(kind, head, tail);
    if (!reason.empty()) return 0;

    // What is admitted is what the game expects.
    switch (kind) {
        case ResourceKind::Picture:
            if (head.substr(0, 4) != "\x89PNG" || head.size() < 33) std::abort();
            if (BigEndian32(head, 16) - 1 >= ResourceGuard::MaxPictureSide ||
                BigEndian32(head, 20) - 1 >= ResourceGuard::MaxPictureSide)
                std::abort();
            {
                PngPicture picture;
                const bool decoded = picture.Decode(file).empty();
                // A decoded picture has the size it declares and all of its pixels.
                if (decoded && (picture.Width() != BigEndian32(head, 16) ||
                                picture.Height() != BigEndian32(head, 20) ||
                                picture.Pixels().size() !=
                                    std::size_t{picture.Width()} * picture.Height() * 4))
                    std::abort();
                if (!decoded && !picture.Pixels().empty()) std::abort();
            }
            break;
        case ResourceKind::Font:
            if (head.size() < 12) std::abort();
            break;
        case ResourceKind::Song:
            if (head.substr(0, 4) != "OggS" || head.find("\x01vorbis") == std::string_view::npos)
                std::abort();
            break;
    }
    return 0;
}
