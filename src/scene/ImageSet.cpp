#include "scene/ImageSet.h"

#include "resources/PngPicture.h"
#include "resources/ResourceFiles.h"
#include "resources/ResourceGuard.h"

namespace ostrelvale {

namespace {

// Decoded by our own bounded decoder from the bytes read once, then handed to the texture as
// pixels: an sf::Image in between would hold a second copy of them.
void LoadPicture(sf::Texture& texture, ResourceStore& resources, std::string_view name) {
    const std::string* file = resources.Bytes(name);
    if (file == nullptr) return;
    PngPicture picture;
    const std::string reason = picture.Decode(*file);
    if (!reason.empty())
        resources.Refuse(name, reason);
    else if (!texture.create(picture.Width(), picture.Height()))
        resources.Refuse(name, ResourceGuard::LibraryFailed);
    else
        texture.update(picture.Pixels().data());
    resources.Release(name);
}

}  // namespace

void ImageSet::Load(ResourceStore& resources) {
    for (std::size_t i = 0; i < images_.size(); ++i)
        LoadPicture(images_[i], resources, PictureFiles[i]);
    // Decoded once, here: a refused font, or one the library cannot read, is said at start-up,
    // whether or not the console ever opens.
    font_ = sf::Font();  // lets go of any bytes an earlier font was read from
    const std::string* file = resources.Bytes(FontFile);
    if (file && !font_.loadFromMemory(file->data(), file->size()))
        resources.Refuse(FontFile, ResourceGuard::LibraryFailed);
}

}  // namespace ostrelvale
