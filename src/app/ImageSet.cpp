#include "app/ImageSet.h"

void ImageSet::Load() {
    for (std::size_t i = 0; i < images_.size(); ++i) images_[i].loadFromFile(Paths[i]);
}
