#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <array>
#include <cstddef>

#include "resources/ResourceFiles.h"
#include "resources/ResourceStore.h"

namespace ostrelvale {

// The five pictures of the game and its text font, loaded once at start-up and kept for the
// whole run. Each picture's bytes come from the resource store, are decoded within a fixed bound
// (PngPicture) and let go once they are a texture. A file that the resource guard or the decoder
// refuses, or that fails to load, leaves an empty (0 x 0) picture, and the game goes on. The
// font, for the status line and the console alike, draws its glyphs from the bytes the store
// keeps, so the store must outlive the set; one that cannot be loaded draws nothing.
class ImageSet {
public:
    ImageSet() = default;
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;

    // Loads every picture in order from the store, then the font.
    void Load(ResourceStore& resources);
    const sf::Texture& operator[](Picture picture) const {
        return images_[static_cast<std::size_t>(picture)];
    }
    sf::Texture& operator[](Picture picture) { return images_[static_cast<std::size_t>(picture)]; }
    const sf::Font& Font() const { return font_; }

private:
    std::array<sf::Texture, PictureCount> images_;
    sf::Font font_;
};

}  // namespace ostrelvale
