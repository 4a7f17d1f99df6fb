/*
 * Paints the background for composing: either a system-colour gradient or a copy of the desktop,
 * then the optional background picture tiled, fitted or centred. The first paint draws any random
 * colours and gradient style into the settings before painting. Because those values are stored
 * back, later PaintBackground calls repeat them. RenewBackground repaints only the gradient path,
 * drawing fresh random values when the settings ask.
 */
#include "gfx/compose/background.h"

#include "gfx/compose/gradient.h"
#include "gfx/compose/placement.h"
#include "gfx/draw.h"
#include "gfx/stretch.h"

namespace compose {
namespace {

// Both colours go through the system colour lookup, and the gradient covers the whole bitmap.
void PaintGradientOf(gfx::Bitmap32& background, const BackgroundSettings& s, const SystemColorLookup& sys) {
    PaintGradient(background, GradientKindForStyle(s.gradientStyle), ToArgb(s.colour1, sys), background.bounds(),
                  ToArgb(s.colour2, sys));
}

// The picture is stretched bilinearly into the rectangle FitRect gives for W x H and blended at
// full opacity.
void DrawFitted(gfx::Bitmap32& canvas, int W, int H, const gfx::Bitmap32& picture) {
    gfx::Stretch(canvas, FitRect(W, H, picture.width(), picture.height()), picture, picture.bounds(),
                 {gfx::Filter::Linear, gfx::DrawMode::Blend, 255});
}

}  // namespace

// Red, green and blue are drawn in a fixed order, so the same random sequence yields the same
// colour.
ColorRef RandomColour(common::RandomSource& random) {
    const int r = random.Below(256);
    const int g = random.Below(256);
    const int b = random.Below(256);
    return MakeColorRef(uint8_t(r), uint8_t(g), uint8_t(b));
}

ColorRef PaintInitialBackground(gfx::Bitmap32& background, BackgroundSettings& s, const BackgroundSources& sources,
                                common::RandomSource& random) {
    // The window colour is colour1, or the freshly drawn colour1 when random colours are asked
    // for.
    ColorRef windowColour = s.colour1;
    if (s.randomColours) {
        windowColour = RandomColour(random);
        s.colour1 = windowColour;
        s.colour2 = RandomColour(random);
    }
    // Below(8) + 1 gives a style in 1..8.
    if (s.randomGradient) s.gradientStyle = random.Below(8) + 1;
    PaintBackground(background, s, sources);
    return windowColour;
}

void PaintBackground(gfx::Bitmap32& background, const BackgroundSettings& s, const BackgroundSources& sources) {
    if (s.desktopBackground) {
        // In desktop mode with no desktop image, the bitmap keeps whatever it held.
        if (sources.desktop) gfx::Copy(background, 0, 0, *sources.desktop);
    } else {
        PaintGradientOf(background, s, sources.systemColours);
    }
    if (sources.picture) DrawBackgroundPicture(background, background.width(), background.height(), s.pictureMode, *sources.picture);
}

bool RenewBackground(gfx::Bitmap32& background, BackgroundSettings& s, const BackgroundSources& sources,
                     common::RandomSource& random) {
    // A desktop background is never renewed, even when renewBackground is set.
    if (!s.renewBackground || s.desktopBackground) return false;
    if (s.randomColours) {
        s.colour1 = RandomColour(random);
        s.colour2 = RandomColour(random);
    }
    if (s.randomGradient) s.gradientStyle = random.Below(8) + 1;
    PaintGradientOf(background, s, sources.systemColours);
    if (sources.picture) DrawBackgroundPicture(background, background.width(), background.height(), s.pictureMode, *sources.picture);
    return true;
}

void DrawBackgroundPicture(gfx::Bitmap32& canvas, int W, int H, int mode, const gfx::Bitmap32& picture) {
    const int pw = picture.width(), ph = picture.height();
    if (pw <= 0 || ph <= 0) return;  // tiling could not advance; nothing to show either way
    switch (mode) {
        case kBackgroundTile:
            // Tiles start at the origin and step by the picture's size: W = 100 with pw = 30 puts
            // tiles at x = 0, 30, 60 and 90.
            for (int y = 0; y < H; y += ph)
                for (int x = 0; x < W; x += pw) gfx::Blend(canvas, x, y, picture);
            return;
        case kBackgroundFit:
            DrawFitted(canvas, W, H, picture);
            return;
        default:
            // The offset is half the spare room, so an 800-wide canvas with a 600-wide picture
            // centres it at x = 100.
            if ((W - pw) / 2 >= 0 && (H - ph) / 2 >= 0) {
                gfx::Blend(canvas, (W - pw) / 2, (H - ph) / 2, picture);
            } else {
                DrawFitted(canvas, W, H, picture);
            }
            return;
    }
}

}  // namespace compose
