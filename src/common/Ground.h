#pragma once

namespace ostrelvale {

// What a walker asks of the level it walks on. The tile map answers it; characters need to
// know nothing else about maps.
class Ground {
public:
    virtual bool IsWalkable(float x, float y) const = 0;

protected:
    ~Ground() = default;
};

}  // namespace ostrelvale
