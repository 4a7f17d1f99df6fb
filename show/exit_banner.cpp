/*
 * Pure functions that place the exit banner, compose its image, size its close image for the
 * screen's dpi and decide whether it appears.
 */
#include "show/exit_banner.h"

#include "gfx/draw.h"

namespace show {

namespace {

constexpr int kCloseSize = 21;
constexpr int kCloseTop = 8;
constexpr int kCloseRight = 9;

// Rounds to the nearest pixel: 21 at 144 dpi gives (3024 + 48) / 96 = 32.
int Scale(int designed, int dpi) { return (designed * dpi + 48) / 96; }

}  // namespace

gfx::Rect BannerPlacement(int screenWidth, int screenHeight, int pictureWidth, int pictureHeight) {
    return gfx::Rect::FromSize((screenWidth - pictureWidth) / 2, (screenHeight - pictureHeight) / 2, pictureWidth,
                               pictureHeight);
}

gfx::Bitmap32 ComposeExitBanner(const gfx::Bitmap32& picture) {
    gfx::Bitmap32 out(picture.width(), picture.height(), gfx::kOpaqueBlack);
    // The white fill starts one pixel in, leaving the black background as the outline.
    gfx::FillRect(out, gfx::Rect{1, 1, picture.width() - 1, picture.height() - 1}, gfx::MakePixel(255, 255, 255, 255));
    gfx::Blend(out, 0, 0, picture);
    return out;
}

gfx::Rect CloseImageRect(int bannerWidth, int dpi) {
    // A dpi of zero or less falls back to 96, so the designed sizes apply unscaled.
    if (dpi <= 0) dpi = 96;
    const int size = Scale(kCloseSize, dpi);
    return gfx::Rect::FromSize(bannerWidth - Scale(kCloseRight, dpi) - size, Scale(kCloseTop, dpi), size, size);
}

bool ShouldShowExitBanner(const ExitBannerInputs& in) {
    return !in.alreadyCreated && in.mainSaver && !in.preview && in.storedSize > 0 && !in.transitionRunning;
}

}  // namespace show
