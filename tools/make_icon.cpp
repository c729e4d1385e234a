// Build step: saves the window icon's own pixels as the desktop's pictures of the game, in an
// icon theme folder (the first argument) under each size and the name given second, so the
// launcher, the software centre and the title bar show the same picture; and as the Windows
// icon file named third, which the Windows build links into the program.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "DesktopIcon.h"

using ostrelvale::DesktopIcon;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: " << argv[0] << " ICON_THEME_DIRECTORY NAME WINDOWS_ICON_FILE\n";
        return 2;
    }
    for (const unsigned size : DesktopIcon::Sizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder =
            std::filesystem::path(argv[1]) / (side + "x" + side) / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::cerr << "cannot create " << folder.string() << ": " << error.message() << '\n';
            return 1;
        }
        if (!DesktopIcon::Make(size).saveToFile(
                (folder / (std::string(argv[2]) + ".png")).string()))
            return 1;
    }
    return DesktopIcon::SaveWindowsIcon(argv[3]) ? 0 : 1;
}
