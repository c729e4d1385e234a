#include "scene/ImageSet.h"

#include "common/ResourceFolder.h"

namespace ostrelvale {

void ImageSet::Load() {
    const ResourceFolder& folder = ResourceFolder::OfThisRun();
    for (std::size_t i = 0; i < images_.size(); ++i)
        if (!images_[i].loadFromFile(folder.PathOf(PictureFiles[i])))
            folder.ReportMissing(PictureFiles[i]);
}

}  // namespace ostrelvale
