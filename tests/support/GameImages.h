#pragma once

#include "common/ResourceFolder.h"
#include "scene/ImageSet.h"
#include "support/TestWindow.h"

// The game's own pictures from ./ressources/, loaded once (tests run in the build directory).
inline const ostrelvale::ImageSet& GameImages() {
    struct Loaded {
        Loaded() {
            TestWindow();
            set.Load(ostrelvale::ResourceFolder::OfThisRun());
        }
        ostrelvale::ImageSet set;
    };
    static const Loaded images;
    return images.set;
}
