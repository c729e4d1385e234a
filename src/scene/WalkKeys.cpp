/*
 * Finds a key set by exact, case-sensitive name, scanning the table in order.
 */
#include "scene/WalkKeys.h"

namespace ostrelvale {

const WalkKeys* WalkKeys::Named(std::string_view name) {
    for (const WalkKeys& keys : WalkKeySets) {
        if (name == keys.name) return &keys;
    }
    return nullptr;
}

}  // namespace ostrelvale
