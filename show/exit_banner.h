#pragma once
// Where the exit banner goes and when it is shown: the rules of the window that may greet the user
// as the saver ends, apart from the window itself.

#include "gfx/bitmap32.h"
#include "gfx/rect.h"

namespace show {

// The banner window at the picture's own size, centred on the screen; "div" truncates toward zero,
// so a banner larger than the screen sits at a negative position, centred all the same.
gfx::Rect BannerPlacement(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight);

// What the banner window shows: a white area with a one-pixel black outline, the picture (straight
// alpha) drawn over it at its own pixels, so the outline shows only behind its transparent parts.
gfx::Bitmap32 ComposeExitBanner(const gfx::Bitmap32& picture);

// The close image inside a banner of `bannerWidth`: 21 x 21 at 8 from the top and 9 from the right
// at 96 dots per inch, scaled (rounded) for the screen's `dpi`.
gfx::Rect CloseImageRect(int bannerWidth, int dpi);

// The close handler shows the banner once per run: in the full-screen saver (not the preview),
// when the package has one, once no transition is running, and never a second time.
struct ExitBannerInputs {
    bool alreadyCreated = false;
    bool mainSaver = false;
    bool preview = false;
    int storedSize = 0;  // ExitBannerStoredSize
    bool transitionRunning = false;
};
bool ShouldShowExitBanner(const ExitBannerInputs& in);

}  // namespace show
