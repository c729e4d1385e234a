#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "resources/ResourceFiles.h"
#include "resources/ResourceFolder.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using namespace ostrelvale;

// What a candidate folder holds: Some is the first file the game loads, Most all the others.
enum class Fill { Absent, Empty, Some, Most, All };
enum class Place { Working, Built, Usual, Games };

struct Case {
    const char* what;
    const char* programFolder;  // "bin" as cmake --install puts it, "games" as the package does
    Fill working;               // ressources/ in the working directory
    Fill built;                 // ressources/ beside the program, as in a build tree
    Fill usual;                 // share/ostrelvale/ressources/ beside the program's folder
    Fill games;                 // share/games/ostrelvale/ressources/ beside it
    Place chosen;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

// A working directory and a program's tree side by side in a fresh folder.
class ResourceFolderTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_FALSE(scratch_.Path().empty());
        root_ = scratch_.Path();
        fs::create_directories(Working());
    }
    fs::path Working() const { return root_ / "elsewhere"; }
    fs::path Program() const { return root_ / "usr" / GetParam().programFolder / "ostrelvale"; }
    fs::path Folder(Place place) const {
        switch (place) {
            case Place::Working:
                return Working() / "ressources";
            case Place::Built:
                return Program().parent_path() / "ressources";
            case Place::Usual:
                return root_ / "usr/share/ostrelvale/ressources";
            case Place::Games:
                return root_ / "usr/share/games/ostrelvale/ressources";
        }
        return {};
    }
    static void Make(const fs::path& folder, Fill fill) {
        if (fill == Fill::Absent) return;
        fs::create_directories(folder);
        bool first = true;
        for (std::string_view name : AllResourceFiles()) {
            if (fill == Fill::Empty) break;
            if (fill != Fill::Most || !first) std::ofstream(folder / name) << "made by the test";
            if (fill == Fill::Some) break;
            first = false;
        }
    }

    ScratchFolder scratch_{"ostrelvale-folder"};
    fs::path root_;
};

constexpr char Name[] = "home.png";

TEST_P(ResourceFolderTest, TakesTheFirstPlaceThatHoldsTheGamesFiles) {
    const Case& c = GetParam();
    Make(Folder(Place::Working), c.working);
    Make(Folder(Place::Built), c.built);
    Make(Folder(Place::Usual), c.usual);
    Make(Folder(Place::Games), c.games);

    const ResourceFolder folder(Working(), Program());
    EXPECT_EQ(folder.Path(), Folder(c.chosen));
    EXPECT_EQ(fs::path(folder.PathOf(Name)), Folder(c.chosen) / Name);
}

constexpr Fill A = Fill::Absent, E = Fill::Empty, S = Fill::Some, M = Fill::Most, F = Fill::All;

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceFolderTest,
    ::testing::Values(
        Case{"working folder holds the files", "bin", F, A, F, A, Place::Working},
        Case{"working folder empty", "bin", E, A, F, A, Place::Usual},
        Case{"working folder lacks some files", "bin", S, A, F, A, Place::Usual},
        Case{"build tree run from elsewhere", "bin", E, F, A, A, Place::Built},
        Case{"build tree before installed", "bin", A, F, F, A, Place::Built},
        Case{"games layout", "games", E, A, A, F, Place::Games},
        Case{"games layout beside a usual one", "games", A, A, F, F, Place::Usual},
        // A damaged installed folder is still the one used, so its missing files are named.
        Case{"installed folder lacks some files", "bin", E, A, S, A, Place::Usual},
        Case{"only the working folder has some", "bin", S, A, A, A, Place::Working},
        // When none holds them all, the first that holds any wins, however few it holds.
        Case{"working and installed folders partly filled", "bin", S, A, M, A, Place::Working},
        Case{"installed folders partly filled", "games", E, A, S, M, Place::Usual},
        Case{"build tree and installed folder partly filled", "bin", E, S, M, A, Place::Built},
        // Nothing anywhere: the folder where the player would look is the one named.
        Case{"nothing installed", "bin", E, A, A, A, Place::Usual},
        Case{"nothing installed, games layout", "games", E, A, A, A, Place::Games},
        Case{"nothing built", "bin", E, E, A, A, Place::Built}),
    [](const ::testing::TestParamInfo<Case>& tested) {
        std::string name = tested.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Without the program's path only the working directory is left.
TEST(ResourceFolder, WithoutAProgramItIsTheWorkingDirectorysFolder) {
    EXPECT_EQ(ResourceFolder("/nowhere", "").Path(), fs::path("/nowhere/ressources"));
}

// The tests run in the build directory, whose ./ressources/ holds the generated files.
TEST(ResourceFolder, ThisRunUsesTheWorkingDirectorysFolder) {
    EXPECT_EQ(ResourceFolder::OfThisRun().Path(), fs::current_path() / "ressources");
}

}  // namespace
