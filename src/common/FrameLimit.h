#pragma once

namespace ostrelvale {

// Frames a second, the window's limit: every walk and animation is counted per frame, so this
// sets the game's pace.
constexpr unsigned FrameLimit = 30;

}  // namespace ostrelvale
