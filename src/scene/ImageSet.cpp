#include "scene/ImageSet.h"

namespace ostrelvale {

void ImageSet::Load() {
    for (std::size_t i = 0; i < images_.size(); ++i)
        images_[i].loadFromFile(ResourcePath(PictureFiles[i]));
}

}  // namespace ostrelvale
