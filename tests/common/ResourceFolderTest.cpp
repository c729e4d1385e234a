#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/ResourceFolder.h"

namespace fs = std::filesystem;

namespace {

using namespace ostrelvale;

enum class Expected { Working, Built, Installed };

struct Case {
    const char* what;
    bool workingFolder;  // the working directory has a ressources/ folder
    bool workingFile;    // ... holding the file
    bool builtFolder;    // a build tree: ressources/ beside the program
    bool installedFile;  // the installed folder, found from the program, holds the file
    const char* prefix;  // where the program's tree lies
    Expected chosen;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.what;
}

// A working directory and an installed tree side by side in a fresh folder.
class ResourceFolderTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "ostrelvale-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(Working());
    }
    void TearDown() override {
        if (!root_.empty()) fs::remove_all(root_);
    }

    fs::path Working() const { return root_ / "elsewhere"; }
    fs::path Program(const char* prefix) const { return root_ / prefix / "bin" / "ostrelvale"; }
    fs::path Built(const char* prefix) const {
        return Program(prefix).parent_path() / "ressources";
    }
    fs::path Installed(const char* prefix) const {
        return (Program(prefix).parent_path() / ResourceFolder::FromProgram).lexically_normal();
    }
    static void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "picture";
    }

    fs::path root_;
};

constexpr char Name[] = "home.png";

TEST_P(ResourceFolderTest, WorkingDirectoryFirstThenInstalledFolder) {
    const Case& c = GetParam();
    if (c.workingFolder) fs::create_directories(Working() / "ressources");
    if (c.workingFile) Touch(Working() / "ressources" / Name);
    if (c.builtFolder) Touch(Built(c.prefix) / Name);
    if (c.installedFile) Touch(Installed(c.prefix) / Name);

    const ResourceFolder folder(Working(), Program(c.prefix));
    const fs::path expected = c.chosen == Expected::Working ? Working() / "ressources"
                              : c.chosen == Expected::Built ? Built(c.prefix)
                                                            : Installed(c.prefix);
    EXPECT_EQ(folder.Path(), expected);

    const bool present = c.chosen == Expected::Working ? c.workingFile
                         : c.chosen == Expected::Built ? true
                                                       : c.installedFile;
    EXPECT_EQ(fs::exists(folder.PathOf(Name)), present);
    EXPECT_EQ(fs::path(folder.PathOf(Name)), expected / Name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceFolderTest,
    ::testing::Values(
        Case{"working folder has the file", true, true, false, true, "usr", Expected::Working},
        // The working folder wins even without the file: one set of files, never a mix.
        Case{"working folder lacks the file", true, false, true, true, "usr", Expected::Working},
        Case{"build tree run from elsewhere", false, false, true, true, "build", Expected::Built},
        Case{"no working folder", false, false, false, true, "usr", Expected::Installed},
        Case{"tree moved elsewhere", false, false, false, true, "opt/games/ostrelvale",
             Expected::Installed},
        // Nothing anywhere: the installed folder, where the file belongs, is the one named.
        Case{"neither has the file", false, false, false, false, "usr", Expected::Installed}),
    [](const ::testing::TestParamInfo<Case>& tested) {
        std::string name = tested.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// An absolute folder would tie the game to one install prefix.
TEST(ResourceFolder, InstalledFolderIsRelativeToTheProgram) {
    EXPECT_TRUE(fs::path(ResourceFolder::FromProgram).is_relative()) << ResourceFolder::FromProgram;
}

// The tests run in the build directory, whose ./ressources/ this run uses.
TEST(ResourceFolder, ThisRunUsesTheWorkingDirectorysFolder) {
    EXPECT_EQ(ResourceFolder::OfThisRun().Path(), fs::current_path() / "ressources");
}

}  // namespace
