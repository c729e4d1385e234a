// The store reads each file once, from the folder it is handed, and says every refusal once on
// the stream it is handed, never on standard error of its own accord.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "resources/ResourceFiles.h"
#include "resources/ResourceFolder.h"
#include "resources/ResourceStore.h"
#include "support/ScratchFolder.h"
#include "support/ToldLines.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrelvale;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A copy of the game's resource folder (the tests run in the build directory) that a test may
// spoil, and a store on it whose error lines are kept; standard error is watched throughout.
class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.Path().empty());
        root_ = scratch_.Path();
        fs::copy(ResourceFolder::OfThisRun().Path(), Folder());
        ::testing::internal::CaptureStderr();
    }
    void TearDown() override {
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "")
            << "the store wrote on standard error";
    }

    fs::path Folder() const { return root_ / ResourceFolder::Name; }
    fs::path PathOf(std::string_view name) const { return Folder() / name; }
    ResourceStore MakeStore() { return ResourceStore(ResourceFolder(root_, ""), errors_.queue); }

    // The one line a refusal of the file writes, from "cannot load" on.
    std::string Line(std::string_view name, const std::string& reason) const {
        const std::string end = name == SongFile ? "; the game plays without music" : "";
        return "Ostrelvale: cannot load " + PathOf(name).string() + ": " + reason + end + "\n";
    }

    ScratchFolder scratch_{"ostrelvale-store"};
    fs::path root_;
    ToldLines errors_;  // as standard error says the store's notices
};

TEST_F(ResourceStoreTest, ReadsEachFileOnceAndKeepsItsBytesInPlace) {
    ResourceStore store = MakeStore();
    for (const std::string_view name : {FontFile, SongFile, FileOf(Picture::Home)}) {
        const std::string original = ReadAll(PathOf(name));
        const std::string* bytes = store.Bytes(name);
        ASSERT_NE(bytes, nullptr) << name;
        EXPECT_TRUE(*bytes == original) << name << ": not the file's bytes";
        // Whatever happens to the file afterwards never reaches the bytes handed out.
        WriteAll(PathOf(name), "changed");
        EXPECT_EQ(store.Bytes(name), bytes) << name;
        EXPECT_TRUE(*bytes == original) << name;
        fs::remove(PathOf(name));
        EXPECT_EQ(store.Bytes(name), bytes) << name;
    }
    EXPECT_EQ(errors_.str(), "");
}

TEST_F(ResourceStoreTest, ReleasedFileIsReadAgainWhenAskedFor) {
    ResourceStore store = MakeStore();
    const std::string_view name = FileOf(Picture::ConsoleBackground);
    ASSERT_NE(store.Bytes(name), nullptr);
    store.Release(name);
    fs::remove(PathOf(name));
    EXPECT_EQ(store.Bytes(name), nullptr);
    EXPECT_EQ(errors_.str(), Line(name, "no such file"));
}

TEST_F(ResourceStoreTest, RefusalIsSaidOnceOnItsStream) {
    ResourceStore store = MakeStore();
    fs::remove(PathOf(SongFile));
    fs::create_directory(PathOf(SongFile));
    for (int ask = 0; ask < 3; ++ask) EXPECT_EQ(store.Bytes(SongFile), nullptr);
    EXPECT_EQ(errors_.str(), Line(SongFile, "a folder, not a file"));
}

// A file its library fails on is said in the guard's line; its bytes stay where a library may
// still read them, and it is no file from then on.
TEST_F(ResourceStoreTest, LibraryRefusalKeepsTheBytesButGivesThemToNoOneElse) {
    ResourceStore store = MakeStore();
    for (const std::string_view name : {FontFile, SongFile}) {
        errors_.str("");
        const std::string* bytes = store.Bytes(name);
        ASSERT_NE(bytes, nullptr);
        const std::string copy = *bytes;
        store.Refuse(name, "the library could not read it");
        EXPECT_EQ(errors_.str(), Line(name, "the library could not read it"));
        EXPECT_TRUE(*bytes == copy) << name;
        EXPECT_EQ(store.Bytes(name), nullptr) << name;
        EXPECT_EQ(errors_.str(), Line(name, "the library could not read it")) << "said twice";
    }
}

// A file of 1 to 11 bytes, the start of the real one, under each name the game loads: refused
// by its kind with its line, never a crash.
TEST_F(ResourceStoreTest, TinyFilesAreRefusedWithTheirLine) {
    struct Kind {
        std::string_view name;
        std::size_t signature;  // the bytes that name the format
        const char* shorter;    // the reason when the file ends within them
        const char* longer;     // the reason when it ends after them
    };
    std::vector<Kind> kinds = {
        {FontFile, 4, "not a TrueType or OpenType font", "a truncated font file"},
        {SongFile, 4, "not an Ogg file", "a truncated Ogg file"},
    };
    for (const std::string_view picture : PictureFiles)
        kinds.push_back(
            {picture, 8, "not a PNG file", "a truncated PNG file (its header is incomplete)"});
    for (const Kind& kind : kinds) {
        const std::string whole = ReadAll(PathOf(kind.name));
        for (std::size_t size = 1; size <= 11; ++size) {
            WriteAll(PathOf(kind.name), whole.substr(0, size));
            errors_.str("");
            ResourceStore store = MakeStore();
            EXPECT_EQ(store.Bytes(kind.name), nullptr) << kind.name << ", " << size << " bytes";
            EXPECT_EQ(errors_.str(),
                      Line(kind.name, size < kind.signature ? kind.shorter : kind.longer))
                << size << " bytes";
        }
    }
}

}  // namespace
