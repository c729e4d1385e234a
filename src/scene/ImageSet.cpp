#include "scene/ImageSet.h"

#include "common/PngPicture.h"
#include "common/ResourceGuard.h"

namespace ostrelvale {

namespace {

// Decoded by our own bounded decoder from the bytes read once, then handed to the texture as
// pixels: an sf::Image in between would hold a second copy of them.
void LoadPicture(sf::Texture& texture, const std::string& path) {
    std::string file;
    if (!ResourceGuard::Admit(path, ResourceKind::Picture, file)) return;
    PngPicture picture;
    const std::string reason = picture.Decode(file);
    file = {};
    if (!reason.empty()) return ResourceGuard::Refuse(path, reason);
    if (!texture.create(picture.Width(), picture.Height()))
        return ResourceGuard::Refuse(path, ResourceGuard::LibraryFailed);
    texture.update(picture.Pixels().data());
}

}  // namespace

void ImageSet::Load(const ResourceFolder& folder) {
    for (std::size_t i = 0; i < images_.size(); ++i)
        LoadPicture(images_[i], folder.PathOf(PictureFiles[i]));
}

}  // namespace ostrelvale
