#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(Rooms, IncludesRunOnlyDownward) {
    const std::regex include(R"re(^\s*#\s*include\s*"([a-z]+)/)re");
    int checked = 0;
    std::set<std::string> rooms;
    for (const fs::directory_entry& room : fs::directory_iterator(SOURCE_ROOT)) {
        if (!room.is_directory()) continue;
        const std::string name = room.path().filename().string();
        rooms.insert(name);
        const auto allowed = Allowed.find(name);
        ASSERT_NE(allowed, Allowed.end()) << "a room without a place in the order: " << name;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(room)) {
            std::ifstream in(file.path());
            std::string line;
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
    for (const auto& [name, below] : Allowed) EXPECT_TRUE(rooms.count(name)) << "no room " << name;
}

}  // namespace
