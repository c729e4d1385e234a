#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <array>
#include <cstddef>

#include "resources/ResourceFiles.h"
#include "resources/ResourceStore.h"

namespace ostrelvale {

// The five pictures of the game, loaded once at start-up and kept for the whole run. Each file's
// bytes come from the resource store, are decoded within a fixed bound (PngPicture) and let go
// once they are a texture. A file that the resource guard or the decoder refuses, or that fails
// to load, leaves an empty (0 x 0) picture, and the game goes on.
class ImageSet {
public:
    ImageSet() = default;
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;

    // Loads every picture in order from the store.
    void Load(ResourceStore& resources);
    const sf::Texture& operator[](Picture picture) const {
        return images_[static_cast<std::size_t>(picture)];
    }
    sf::Texture& operator[](Picture picture) { return images_[static_cast<std::size_t>(picture)]; }

private:
    std::array<sf::Texture, PictureCount> images_;
};

}  // namespace ostrelvale
