#include "scene/ImageSet.h"

#include "common/ResourceGuard.h"

namespace ostrelvale {

void ImageSet::Load() {
    for (std::size_t i = 0; i < images_.size(); ++i) {
        const std::string path = ResourcePath(PictureFiles[i]);
        if (ResourceGuard::Admit(path, ResourceKind::Picture)) images_[i].loadFromFile(path);
    }
}

}  // namespace ostrelvale
