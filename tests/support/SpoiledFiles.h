#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Spoiled resource files, made on the spot: no file from elsewhere is ever checked in. Used by
// the in-process tests of the loading code and, through the `spoil` tool, by the end-to-end
// tests of the real game.
namespace spoiled {

// Every kind MakeFile knows, with what it writes:
//   folder          a folder
//   fifo            a FIFO
//   empty           an empty file
//   random          4096 random bytes
//   png             a valid 16 x 16 PNG picture (a control: the game takes it)
//   png-header      the first 20 bytes of a PNG picture
//   truncated-png   the first half of a 64 x 64 PNG picture
//   huge-png        a PNG picture whose IHDR declares 16384 x 16384 (with a valid checksum)
//   png-bomb        a PNG picture declaring 1 x 1 pixel whose data inflates to 300 MiB
//   png-bomb-4096   a PNG picture declaring 4096 x 4096 whose data, after its rows, inflates to
//                   48 GiB more (a file of 48 MiB, within the size a picture may have)
//   png-short-data  a 64 x 64 PNG picture whose data holds 63 rows
//   png-long-data   a 64 x 64 PNG picture whose data holds 65 rows
//   png-16bit-interlaced a valid interlaced PNG picture of 16-bit RGBA at the largest size
//                   (a control: the game takes it); red is x / 16, green y / 16, blue their
//                   exclusive or / 16
//   jpeg            an 8 x 8 JPEG picture
//   bmp             an 8 x 8 BMP picture
//   ogg             a valid Ogg Vorbis tone, mono at 44.1 kHz (a control)
//   ogg-absurd-rate that tone, its first page declaring 4294967280 Hz (checksum made valid)
//   ogg-many-channels that tone, its first page declaring 200 channels (checksum made valid)
//   ogg-damaged     that tone with its rate changed and the first page's checksum left wrong
//   ogg-truncated   the first 40 bytes of that tone
//   flac-signature  12 bytes: "fLaC" and the start of a metadata block
//   flac            a valid FLAC tone
//   wav             a valid WAV tone
//   wav-no-format   a WAV file with a data chunk and no format chunk
const std::vector<std::string>& Kinds();

// Writes a file of that kind at path (which must not exist yet). False for an unknown kind or
// when the file could not be made.
bool MakeFile(std::string_view kind, const std::filesystem::path& path);

}  // namespace spoiled
