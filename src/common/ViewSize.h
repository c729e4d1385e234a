#pragma once

namespace ostrelvale {

// The window and the camera show the same 640 x 480 pixels: one map pixel per screen pixel.
constexpr unsigned ViewWidth = 640;
constexpr unsigned ViewHeight = 480;

}  // namespace ostrelvale
