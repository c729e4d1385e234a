#pragma once

#include <iostream>

#include "resources/ResourceStore.h"
#include "scene/ImageSet.h"
#include "support/TestWindow.h"

// The game's own pictures from ./ressources/, loaded once (tests run in the build directory).
inline const ostrelvale::ImageSet& GameImages() {
    struct Loaded {
        Loaded() {
            TestWindow();
            ostrelvale::ResourceStore resources(ostrelvale::ResourceFolder::OfThisRun(), std::cerr);
            set.Load(resources);
        }
        ostrelvale::ImageSet set;
    };
    static const Loaded images;
    return images.set;
}
