#include "scene/ImageSet.h"

#include "common/ResourceGuard.h"

namespace ostrelvale {

void ImageSet::Load(const ResourceFolder& folder) {
    for (std::size_t i = 0; i < images_.size(); ++i) {
        const std::string path = folder.PathOf(PictureFiles[i]);
        if (ResourceGuard::Admit(path, ResourceKind::Picture) && !images_[i].loadFromFile(path))
            ResourceGuard::Refuse(path, ResourceGuard::LibraryFailed);
    }
}

}  // namespace ostrelvale
