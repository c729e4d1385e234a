#include "ResourceWriter.h"

#include <filesystem>
#include <system_error>

#include "ConsolePainter.h"
#include "MapPainter.h"
#include "SongComposer.h"
#include "SpritePainter.h"
#include "map/LevelLayout.h"

namespace {

// Picture sizes in cells: the start screen fills the 640 x 480 view, the home map is larger
// than the view and scrolls.
constexpr int StartColumns = 40;
constexpr int StartRows = 30;
constexpr int HomeColumns = 63;
constexpr int HomeRows = 41;

}  // namespace

const std::vector<std::string>& ResourceWriter::FileNames() {
    static const std::vector<std::string> names = {"start_screen.png", "home.png",    "tebrin.png",
                                                   "calvessa.png",     "console.png", "song.ogg"};
    return names;
}

std::string ResourceWriter::PathOf(const std::string& name) const {
    return (std::filesystem::path(directory_) / name).string();
}

bool ResourceWriter::WriteAll(std::ostream& errors) const {
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error) {
        errors << "cannot create " << directory_ << ": " << error.message() << '\n';
        return false;
    }
    bool ok = true;
    auto check = [&](bool written, const std::string& name) {
        if (!written) errors << "cannot write " << PathOf(name) << '\n';
        ok = ok && written;
    };
    check(MapPainter(StartLayout, StartColumns, StartRows, FloorStyle::Courtyard, 0x5EED0001)
              .Paint()
              .Save(PathOf("start_screen.png")),
          "start_screen.png");
    check(MapPainter(HomeLayout, HomeColumns, HomeRows, FloorStyle::Planks, 0x5EED0002)
              .Paint()
              .Save(PathOf("home.png")),
          "home.png");
    check(SpritePainter(SpritePainter::Tebrin()).PaintSheet().Save(PathOf("tebrin.png")),
          "tebrin.png");
    check(SpritePainter(SpritePainter::Calvessa()).PaintSheet().Save(PathOf("calvessa.png")),
          "calvessa.png");
    check(ConsolePainter().Paint().Save(PathOf("console.png")), "console.png");
    check(SongComposer().Save(PathOf("song.ogg")), "song.ogg");
    return ok;
}
