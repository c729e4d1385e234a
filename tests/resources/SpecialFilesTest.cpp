// What only a Linux file system holds under a resource's name: a device, a FIFO, a link.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "resources/ResourceFiles.h"
#include "resources/ResourceFolder.h"
#include "resources/ResourceGuard.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrelvale;

std::string ReadReason(const std::string& path, ResourceKind kind) {
    std::string file;
    return ResourceGuard::Read(path, kind, file);
}

// A FIFO is refused without waiting for a writer, which would hold the game for ever.
TEST(SpecialFiles, OnlyRegularFilesAreOpenedAndLinksAreFollowed) {
    const ScratchFolder scratch("ostrelvale-special");
    ASSERT_FALSE(scratch.Path().empty());
    EXPECT_EQ(ReadReason("/dev/zero", ResourceKind::Picture), "not a regular file");
    ASSERT_EQ(::mkfifo((scratch.Path() / "fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadReason((scratch.Path() / "fifo").string(), ResourceKind::Picture),
              "not a regular file");
    fs::create_symlink(ResourceFolder::OfThisRun().PathOf(SongFile), scratch.Path() / "link.ogg");
    EXPECT_EQ(ReadReason((scratch.Path() / "link.ogg").string(), ResourceKind::Song), "");
}

}  // namespace
