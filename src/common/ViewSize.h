#pragma once

namespace ostrelvale {

// What the camera shows of a level, in level pixels: the game's picture, which the window
// shows at the scale its letterbox gives.
constexpr unsigned ViewWidth = 640;
constexpr unsigned ViewHeight = 480;

}  // namespace ostrelvale
