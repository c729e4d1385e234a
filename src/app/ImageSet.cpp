/*
 * Fills each picture from the name at the same index, reporting a failure by file name.
 */
#include "app/ImageSet.h"

#include "app/ResourceFolder.h"

void ImageSet::Load() {
    const ResourceFolder& folder = ResourceFolder::OfThisRun();
    for (std::size_t i = 0; i < images_.size(); ++i)
        if (!images_[i].loadFromFile(folder.PathOf(Names[i]))) folder.ReportMissing(Names[i]);
}
