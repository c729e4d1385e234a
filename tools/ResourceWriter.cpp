/*
 * Generates and copies the game's resource files in a fixed sequence: level pictures, character
 * sheets, console background, song, then font and licence. Only a failure to create the directory
 * ends the run early. Later failures are reported one by one and folded into a single result, so
 * one bad file does not hide the next.
 */
#include "ResourceWriter.h"

#include <filesystem>
#include <system_error>

#include "ConsolePainter.h"
#include "MapPainter.h"
#include "SongComposer.h"
#include "SpritePainter.h"
#include "map/Levels.h"
#include "resources/ResourceFiles.h"

namespace ostrelvale {

std::string ResourceWriter::PathOf(std::string_view name) const {
    return (std::filesystem::path(directory_) / name).string();
}

bool ResourceWriter::WriteAll(const std::string& font, const std::string& fontLicence,
                              std::ostream& errors) const {
    // The error_code overloads report failure here instead of throwing. The copy lambda reuses
    // this variable, which each call sets or clears afresh.
    std::error_code error;
    std::filesystem::create_directories(directory_, error);
    if (error) {
        errors << "cannot create " << directory_ << ": " << error.message() << '\n';
        return false;
    }
    bool ok = true;
    auto check = [&](bool written, std::string_view name) {
        if (!written) errors << "cannot write " << PathOf(name) << '\n';
        // A failure sticks: once ok is false, later successes cannot turn it back.
        ok = ok && written;
    };
    auto copy = [&](const std::string& from, std::string_view name) {
        // Without overwrite_existing, a second run into the same directory would fail on the files
        // already there.
        std::filesystem::copy_file(from, PathOf(name),
                                   std::filesystem::copy_options::overwrite_existing, error);
        check(!error, name);
    };
    // Each level picture has exactly the cells of its layout.
    for (const Level& level : Levels) {
        const LevelLayout& layout = *level.layout;
        check(MapPainter(layout, layout.Columns(), layout.Rows(), level.floor, level.seed)
                  .Paint()
                  .Save(PathOf(FileOf(level.picture))),
              FileOf(level.picture));
    }
    check(SpritePainter(SpritePainter::Tebrin())
              .PaintSheet()
              .Save(PathOf(FileOf(Picture::HeroSheet))),
          FileOf(Picture::HeroSheet));
    check(SpritePainter(SpritePainter::Calvessa())
              .PaintSheet()
              .Save(PathOf(FileOf(Picture::CompanionSheet))),
          FileOf(Picture::CompanionSheet));
    check(ConsolePainter().Paint().Save(PathOf(FileOf(Picture::ConsoleBackground))),
          FileOf(Picture::ConsoleBackground));
    check(SongComposer().Save(PathOf(SongFile)), SongFile);
    copy(font, FontFile);
    copy(fontLicence, FontLicenceFile);
    return ok;
}

}  // namespace ostrelvale
