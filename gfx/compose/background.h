#pragma once
// The background every item is composed on: a gradient or a copy of the desktop, with an optional
// background picture on top.

#include "gfx/bitmap32.h"
#include "gfx/compose/colorref.h"
#include "common/random.h"

namespace compose {

enum BackgroundPictureMode : int {
    kBackgroundTile = 0,
    kBackgroundFit = 1,
    kBackgroundCentre = 2,  // also every other value
};

// Package values of the background. The random choices overwrite colour1, colour2 and
// gradientStyle, and they keep the drawn values for the rest of the run.
struct BackgroundSettings {
    ColorRef colour1 = 0;    // gradient start and the window colour
    ColorRef colour2 = 0;    // gradient end
    int gradientStyle = 1;   // 1..8
    int pictureMode = kBackgroundTile;
    bool desktopBackground = false;
    bool randomColours = false;
    bool randomGradient = false;
    bool renewBackground = false;
};

// What a background paint takes besides the settings. `desktop` is the screen image (the Windows
// layer grabs it; none elsewhere), `picture` the decoded background picture.
struct BackgroundSources {
    const gfx::Bitmap32* desktop = nullptr;
    const gfx::Bitmap32* picture = nullptr;
    SystemColorLookup systemColours;
};

// A random colour: red, green and blue drawn in that order, 0..255 each.
ColorRef RandomColour(common::RandomSource& random);

// The first paint, when the package is read: draws the random colours and style the settings
// ask for, then paints `background` (already sized to the window). Returns the window colour.
ColorRef PaintInitialBackground(gfx::Bitmap32& background, BackgroundSettings& settings,
                                const BackgroundSources& sources, common::RandomSource& random);

// A paint with the colours and style the settings hold now (no random draw): what the first
// paint draws on a further screen of the run, so every screen starts alike.
void PaintBackground(gfx::Bitmap32& background, const BackgroundSettings& settings, const BackgroundSources& sources);

// The paint before every item: only when renewBackground is set and desktopBackground is not,
// with fresh random colours and style when asked. Returns whether it painted.
bool RenewBackground(gfx::Bitmap32& background, BackgroundSettings& settings, const BackgroundSources& sources,
                     common::RandomSource& random);

// The background picture over the canvas's content in (0, 0, width, height): tiled at its own
// size, fitted (bilinear) or centred at its own size; centring a picture that does not fit fits
// it. A picture without pixels draws nothing.
void DrawBackgroundPicture(gfx::Bitmap32& canvas, int width, int height, int mode, const gfx::Bitmap32& picture);

}  // namespace compose
