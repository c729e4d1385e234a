// The song player on the real sound output (OpenAL Soft's null output under the tests): a
// short song plays once, at the output's pace, to its end.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/SongPlayer.h"
#include "resources/ResourceFiles.h"
#include "resources/ResourceFolder.h"
#include "support/SpoiledFiles.h"
#include "support/ToldLines.h"

namespace {

namespace fs = std::filesystem;
using namespace ostrelvale;
using Clock = std::chrono::steady_clock;

// A scratch folder whose resources hold only a song of a quarter of a second.
class SongPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ostrelvale-song-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        scratch_ = pattern;
        fs::create_directory(scratch_ / ResourceFolder::Name);
        ASSERT_TRUE(spoiled::MakeFile("ogg", scratch_ / ResourceFolder::Name / SongFile));
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(scratch_, ignored);
    }

    // Waits at most five seconds for the song to end; how long it played.
    static Clock::duration PlayToTheEnd(SongPlayer& song) {
        const Clock::time_point start = Clock::now();
        while (song.Playing() && Clock::now() - start < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return Clock::now() - start;
    }

    fs::path scratch_;
    ToldLines told_;
};

TEST_F(SongPlayerTest, PlaysOnceToItsEnd) {
    ResourceStore resources(ResourceFolder(scratch_, ""), told_.queue);
    SongPlayer song;
    EXPECT_FALSE(song.Playing()) << "playing before it was started";
    ASSERT_TRUE(song.Open(resources)) << told_.str();
    song.Play();
    EXPECT_TRUE(song.Playing());
    const Clock::duration played = PlayToTheEnd(song);
    EXPECT_FALSE(song.Playing()) << "still playing after 5 s";
    // The output takes the song at its own pace: a quarter of a second, less what it buffers.
    EXPECT_GE(played, std::chrono::milliseconds(150));
    EXPECT_EQ(told_.str(), "");
}

}  // namespace
