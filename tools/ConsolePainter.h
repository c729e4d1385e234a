#pragma once

#include "PixelCanvas.h"
#include "common/ViewSize.h"

namespace ostrelvale {

// The strip behind the console's text line: dark enough to read white text over any map,
// see-through enough to keep the map visible, with a thin bevelled frame.
class ConsolePainter {
public:
    static constexpr int Width = static_cast<int>(ViewWidth);  // the top of the view
    static constexpr int Height = 28;

    PixelCanvas Paint() const;
};

}  // namespace ostrelvale
