#pragma once

#include <iostream>

#include "resources/ResourceStore.h"
#include "scene/ImageSet.h"
#include "support/TestWindow.h"

// The game's own files from ./ressources/, kept for the whole test program (tests run in the
// build directory).
inline ostrelvale::ResourceStore& GameResources() {
    static ostrelvale::NoticeQueue notices;
    static ostrelvale::ResourceStore resources(ostrelvale::ResourceFolder::OfThisRun(), notices);
    return resources;
}

// The game's own pictures, loaded once.
inline const ostrelvale::ImageSet& GameImages() {
    struct Loaded {
        Loaded() {
            TestWindow();
            set.Load(GameResources());
        }
        ostrelvale::ImageSet set;
    };
    static const Loaded images;
    return images.set;
}
