#pragma once
// Where the video panel goes on the screen for a size mode and the video's native rectangle.
//
// Videos follow the picture size modes with three differences that the panel keeps: modes 2 and 4
// behave alike (own size centred, fitted when too big), modes 3 and 5 alike (own size at a random
// place, fitted when too big), and the fitted and own-size panels are one pixel larger than the
// video in each direction (the native rectangle's right and bottom counted as inside).

#include "common/random.h"
#include "gfx/rect.h"

namespace show {

// A window position: left and top in screen coordinates, and its size.
struct PanelPlace {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PanelPlace&) const = default;
};

// `native` is the device's display rectangle as it reports it after opening; the screen is
// screenWidth x screenHeight. Random modes draw from `random`.
PanelPlace PlaceVideoPanel(int mode, const gfx::Rect& native, int screenWidth, int screenHeight,
                           common::RandomSource& random);

}  // namespace show
