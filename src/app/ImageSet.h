#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <array>
#include <cstddef>
#include <iterator>

// The five pictures of the game, loaded once at start-up and kept for the whole run. A file
// that fails to load leaves an empty (0 x 0) picture and the game goes on.
class ImageSet {
public:
    static constexpr std::size_t StartScreen = 0;
    static constexpr std::size_t ConsoleBackground = 1;
    static constexpr std::size_t Hero = 2;
    static constexpr std::size_t Companion = 3;
    static constexpr std::size_t Home = 4;

    // File names in the resource folder.
    static constexpr const char* Names[] = {
        "start_screen.png", "console.png", "tebrin.png", "calvessa.png", "home.png",
    };

    ImageSet() = default;
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;

    // Loads every picture in index order.
    void Load();
    const sf::Texture& operator[](std::size_t index) const { return images_[index]; }
    sf::Texture& operator[](std::size_t index) { return images_[index]; }

private:
    std::array<sf::Texture, std::size(Names)> images_;
};
