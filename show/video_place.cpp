/*
 * Chooses the video panel's screen rectangle from the size mode. Mode 1 fills the screen and mode
 * 0 always fits the video to it. Modes 2 and 4 keep the video's own size, centred, unless it is
 * too big. Any other mode uses a random place. The fitting and own-size helpers count the native
 * right and bottom edges as inside.
 */
#include "show/video_place.h"

#include "gfx/compose/placement.h"

namespace show {
namespace {

PanelPlace FittedGrown(int vw, int vh, int sw, int sh) {
    // Fits a size one larger than the video, then counts the fit's right and bottom as inside:
    // left 0 and right 640 give width 641.
    const gfx::Rect f = compose::FitRect(sw, sh, vw + 1, vh + 1);
    return {f.left, f.top, f.right - f.left + 1, f.bottom - f.top + 1};
}

PanelPlace OwnSizeCentred(const gfx::Rect& native, int sw, int sh) {
    const int width = native.right + 1;
    const int height = native.bottom + 1;
    // Integer halves centre the panel: with sw 1024 and width 641 the left is 512 - 320 = 192.
    return {sw / 2 - width / 2, sh / 2 - height / 2, width, height};
}

PanelPlace RandomPlace(const gfx::Rect& native, bool tooBig, int sw, int sh, common::RandomSource& random) {
    PanelPlace p;
    if (tooBig) {
        const gfx::Rect f = compose::FitRect(sw, sh, native.width(), native.height());
        p.width = f.width();
        p.left = random.Below(sw - p.width);
        p.height = f.height();
        p.top = random.Below(sh - p.height);
    } else {
        p.width = native.right + 1;
        p.height = native.bottom + 1;
        p.top = random.Below(sh - p.height);
        p.left = random.Below(sw - p.width);
    }
    return p;
}

}  // namespace

PanelPlace PlaceVideoPanel(int mode, const gfx::Rect& native, int screenWidth, int screenHeight,
                           common::RandomSource& random) {
    const int vw = native.width();
    const int vh = native.height();
    // The video is too big when either side exceeds the screen; a video exactly the screen's size
    // is not.
    const bool tooBig = screenWidth < vw || screenHeight < vh;
    switch (mode) {
        case 1:
            return {0, 0, screenWidth, screenHeight};
        case 0:
            return FittedGrown(vw, vh, screenWidth, screenHeight);
        case 2:
        case 4:
            return tooBig ? FittedGrown(vw, vh, screenWidth, screenHeight) : OwnSizeCentred(native, screenWidth, screenHeight);
        default:
            return RandomPlace(native, tooBig, screenWidth, screenHeight, random);
    }
}

}  // namespace show
