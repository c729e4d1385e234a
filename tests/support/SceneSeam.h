#pragma once

#include "scene/Scene.h"
#include "support/Seams.h"

namespace ostrelvale {

// The tests' seam into a Scene: its map, to lay cells under the hero.
class SceneSeam {
public:
    static TileMap& Map(Scene& scene) { return *scene.map_; }
};

}  // namespace ostrelvale
