#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The rooms of src/ and the rooms each may include from: only its own and those below it.
const std::map<std::string, std::set<std::string>> Allowed = {
    {"common", {"common"}},
    {"resources", {"resources", "common"}},
    {"map", {"map", "resources", "common"}},
    {"character", {"character", "resources", "common"}},
    {"net", {"net", "resources", "common"}},
    {"scene", {"scene", "map", "character", "net", "resources", "common"}},
    {"app", {"app", "scene", "map", "character", "net", "resources", "common"}},
};

// The library's modules a room may include: the network room, like the library's own network
// module, stands on the system module alone, so the frame loop polls it and it draws nothing.
const std::map<std::string, std::set<std::string>> AllowedModules = {
    {"common", {"System"}},
    {"resources", {"System"}},
    {"net", {"System", "Network"}},
};

// Every file of src/, by its path as the includes name it ("net/Network.h"), with what it
// includes of ours and of the library's modules.
struct Includes {
    // Spelled like the keys of the file map, so an include can be looked up there directly.
    std::set<std::string> ours;
    std::set<std::string> modules;
};

std::map<std::string, Includes> IncludesOfSource() {
    // Matches one lower-case folder and a name of letters only; an include with a digit, an
    // underscore or a deeper folder isn't collected.
    const std::regex ours(R"re(^\s*#\s*include\s*"([a-z]+/[A-Za-z]+\.h)")re");
    // The closing [/.] accepts both <SFML/System.hpp> and <SFML/System/Clock.hpp>, each giving
    // "System".
    const std::regex module(R"re(^\s*#\s*include\s*<SFML/([A-Za-z]+)[/.])re");
    std::map<std::string, Includes> files;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(SOURCE_ROOT)) {
        if (!file.is_regular_file()) continue;
        // The lookup creates the entry, so a file without includes is still in the map.
        // generic_string gives forward slashes on every platform, as the includes are written.
        Includes& includes = files[fs::relative(file.path(), SOURCE_ROOT).generic_string()];
        std::ifstream in(file.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch match;
            if (std::regex_search(line, match, ours)) includes.ours.insert(match[1]);
            if (std::regex_search(line, match, module)) includes.modules.insert(match[1]);
        }
    }
    return files;
}

TEST(Rooms, LowRoomsIncludeOnlyTheirModulesOfTheLibrary) {
    int checked = 0;
    for (const auto& [path, includes] : IncludesOfSource()) {
        // The room is the part before the first slash, "net" for "net/Network.h". A file directly
        // in the root has no slash, so its whole name is looked up and finds no row.
        const auto allowed = AllowedModules.find(path.substr(0, path.find('/')));
        // A room without a row, such as scene, may include any module.
        if (allowed == AllowedModules.end()) continue;
        for (const std::string& module : includes.modules) {
            ++checked;
            EXPECT_TRUE(allowed->second.count(module))
                << path << " includes the library's " << module << " module";
        }
    }
    EXPECT_GT(checked, 5) << "found too few of the library's includes: is SOURCE_ROOT right?";
}

TEST(Rooms, NoTwoFilesIncludeEachOther) {
    const std::map<std::string, Includes> files = IncludesOfSource();
    for (const auto& [path, includes] : files)
        for (const std::string& other : includes.ours) {
            const auto back = files.find(other);
            // A pair that includes each other turns up from both sides; skipping the side where
            // other sorts first reports it once. A file including itself isn't skipped and fails.
            if (back == files.end() || other < path) continue;
            EXPECT_FALSE(back->second.ours.count(path)) << path << " and " << other;
        }
}

TEST(Rooms, IncludesRunOnlyDownward) {
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/)re");
    int checked = 0;
    std::set<std::string> rooms;
    for (const fs::directory_entry& room : fs::directory_iterator(SOURCE_ROOT)) {
        if (!room.is_directory()) continue;
        const std::string name = room.path().filename().string();
        rooms.insert(name);
        const auto allowed = Allowed.find(name);
        // Must be an ASSERT: allowed is dereferenced below and may not be the end iterator.
        ASSERT_NE(allowed, Allowed.end()) << "a room without a place in the order: " << name;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(room)) {
            std::ifstream in(file.path());
            std::string line;
            // The count advances in the loop header, so lines skipped by continue still count and
            // the reported number stays true.
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch match;
                if (!std::regex_search(line, match, include)) continue;
                ++checked;
                EXPECT_TRUE(allowed->second.count(match[1]))
                    << file.path().string() << ':' << number << " reaches up or sideways: " << line;
            }
        }
    }
    EXPECT_GT(checked, 20) << "found too few includes: is SOURCE_ROOT right?";
    // The reverse check: a row left in the table after its folder is gone fails here.
    for (const auto& [name, below] : Allowed) EXPECT_TRUE(rooms.count(name)) << "no room " << name;
}

// The network room tells the player nothing itself: it puts notices with their facts in a
// queue, and the phrasebook has the words. Its only text is what it says on the wire.
TEST(Rooms, TheNetworkRoomWritesNoWordsForThePlayer) {
    const std::regex words(R"re("[^"]*[A-Za-z] [A-Za-z][^"]*")re");
    const std::regex writes(R"re(ProgramLine::|Phrasebook::(ErrorLine|StatusText))re");
    const std::set<std::string> wire = {"DiscoveryWords.h", "SoapWords.h"};
    int checked = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(fs::path(SOURCE_ROOT) / "net")) {
        if (wire.count(file.path().filename().string())) continue;
        std::ifstream in(file.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::string code = line.substr(0, line.find("//"));
            ++checked;
            EXPECT_FALSE(std::regex_search(code, words))
                << file.path().string() << ':' << number << " has words: " << line;
            EXPECT_FALSE(std::regex_search(code, writes))
                << file.path().string() << ':' << number << " writes a line: " << line;
        }
    }
    EXPECT_GT(checked, 500) << "found too few lines: is SOURCE_ROOT right?";
}

// What differs between Linux and Windows lives in one place per concern, behind the interface
// the rest of the game uses: only these sources ask which system they are built for.
TEST(Rooms, OnlyTheSystemsPlacesAskWhichSystemItIs) {
    const std::set<std::string> places = {
        "common/ThisProgram.cpp",      // the program's own file
        "resources/ReadOnlyFile.cpp",  // opening a file to read it
        "net/Sockets.cpp",             // what the library's sockets do not reach
        "net/LocalNetworks.cpp",       // the local addresses
        "app/ChildProcess.cpp",        // starting a program
        "app/CommandLine.cpp",         // the program's arguments
        "app/DisplayProbe.cpp",        // the display and the screen's size
        "app/EndSignals.cpp",          // signals and console events
        "app/ErrorOutput.cpp",         // the reader of standard error's descriptor
        "app/SongPlayer.cpp",          // playing the song
        "app/SoundOutput.cpp",         // whether there is a sound output
        "app/StandardStreams.cpp",     // the standard streams
    };
    std::set<std::string> asking;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(SOURCE_ROOT)) {
        if (!file.is_regular_file()) continue;
        std::ifstream in(file.path());
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        if (text.find("_WIN32") != std::string::npos)
            asking.insert(fs::relative(file.path(), SOURCE_ROOT).generic_string());
    }
    for (const std::string& path : asking)
        EXPECT_TRUE(places.count(path)) << path << " asks which system it is built for";
    for (const std::string& place : places)
        EXPECT_TRUE(asking.count(place)) << place << " no longer holds a system's half";
}

// A file that outgrows this holds more than one job: it is split into parts with one job each.
TEST(Rooms, NoSourceFileIsLongerThanFourHundredLines) {
    constexpr int LongestFile = 400;
    int checked = 0;
    for (const fs::directory_entry& file : fs::recursive_directory_iterator(SOURCE_ROOT)) {
        if (!file.is_regular_file()) continue;
        std::ifstream in(file.path());
        int lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        ++checked;
        EXPECT_LE(lines, LongestFile) << file.path().string();
    }
    EXPECT_GT(checked, 20) << "found too few files: is SOURCE_ROOT right?";
}

}  // namespace
