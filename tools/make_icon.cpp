// Build step: saves the window icon's own pixels as the desktop's picture of the game, in an
// icon theme folder (the first argument) under its size and the name given second, so the
// launcher and the title bar show the same picture.
#include <SFML/Graphics/Image.hpp>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "app/WindowIcon.h"

using ostrelvale::WindowIcon;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " ICON_THEME_DIRECTORY NAME\n";
        return 2;
    }
    const std::string size = std::to_string(WindowIcon::Size);
    const std::filesystem::path folder =
        std::filesystem::path(argv[1]) / (size + "x" + size) / "apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "cannot create " << folder.string() << ": " << error.message() << '\n';
        return 1;
    }
    sf::Image icon;
    icon.create(WindowIcon::Size, WindowIcon::Size, WindowIcon::Pixels());
    return icon.saveToFile((folder / (std::string(argv[2]) + ".png")).string()) ? 0 : 1;
}
