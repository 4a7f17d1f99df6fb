/*
 * Tests the start-up and renewal painting of the background and the drawing of a picture over it.
 * ScriptedRandom replays scripted numbers and records every bound it is asked for, so tests can
 * check both the order of draws and that none happened. Expected gradients are built separately by
 * mapping the style to a gradient kind and painting it over the whole bitmap.
 */
#include "gfx/compose/background.h"

#include <gtest/gtest.h>

#include "gfx/compose/gradient.h"
#include "tests/compose/scripted_random.h"

namespace compose {
namespace {

using testing::ScriptedRandom;

// ColorRef keeps red in the low byte and blue in the third, the reverse of the ARGB pixels.
constexpr ColorRef kRed = 0x000000FF;
constexpr ColorRef kBlue = 0x00FF0000;

gfx::Bitmap32 Gradient(int style, ColorRef c1, ColorRef c2, int w, int h) {
    gfx::Bitmap32 bmp(w, h);
    PaintGradient(bmp, GradientKindForStyle(style), ToArgb(c1), bmp.bounds(), ToArgb(c2));
    return bmp;
}

TEST(PaintInitialBackground, PaintsTheStylesGradient) {
    BackgroundSettings s;
    s.colour1 = kRed;
    s.colour2 = kBlue;
    s.gradientStyle = 5;
    gfx::Bitmap32 bg(64, 48);
    ScriptedRandom random;
    // The return value is colour 1. With no random option set, no number is drawn.
    EXPECT_EQ(PaintInitialBackground(bg, s, {}, random), kRed);
    EXPECT_EQ(bg, Gradient(5, kRed, kBlue, 64, 48));
    EXPECT_TRUE(random.asked.empty());
}

TEST(PaintInitialBackground, RandomColoursAndStyleAreDrawnInOrderAndKept) {
    BackgroundSettings s;
    s.colour1 = kRed;
    s.colour2 = kBlue;
    s.gradientStyle = 1;
    s.randomColours = true;
    s.randomGradient = true;
    gfx::Bitmap32 bg(40, 30);
    // Red, green, blue of the window colour (= colour 1), then of colour 2, then the style.
    ScriptedRandom random({1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(PaintInitialBackground(bg, s, {}, random), MakeColorRef(1, 2, 3));
    // Each colour channel asks for a bound of 256 and the style asks for a bound of 8. The
    // scripted 7 comes back as style 8, one above the drawn value.
    EXPECT_EQ(random.asked, (std::vector<int>{256, 256, 256, 256, 256, 256, 8}));
    // The drawn colours and style are written back into the settings, so the settings passed in
    // are changed.
    EXPECT_EQ(s.colour1, MakeColorRef(1, 2, 3));
    EXPECT_EQ(s.colour2, MakeColorRef(4, 5, 6));
    EXPECT_EQ(s.gradientStyle, 8);
    EXPECT_EQ(bg, Gradient(8, s.colour1, s.colour2, 40, 30));
}

TEST(PaintInitialBackground, DesktopCopyWithThePictureOnTop) {
    BackgroundSettings s;
    s.desktopBackground = true;
    s.pictureMode = kBackgroundCentre;
    const gfx::Bitmap32 desktop(40, 30, 0xFF445566u);
    const gfx::Bitmap32 picture(10, 10, 0xFFAA0000u);
    gfx::Bitmap32 bg(40, 30);
    ScriptedRandom random;
    // The desktop copy is laid first and the picture is drawn over it. The third source is left
    // empty.
    PaintInitialBackground(bg, s, {&desktop, &picture, {}}, random);
    EXPECT_EQ(bg.at(0, 0), 0xFF445566u);
    EXPECT_EQ(bg.at(15, 10), 0xFFAA0000u);  // centred at ((40 - 10) div 2, (30 - 10) div 2)
    // The picture's last pixel is at (15 + 10 - 1, 10 + 10 - 1) = (24, 19), and (25, 20) lies just
    // past it.
    EXPECT_EQ(bg.at(24, 19), 0xFFAA0000u);
    EXPECT_EQ(bg.at(25, 20), 0xFF445566u);
}

TEST(RenewBackground, RepaintsOnlyWhenAskedAndNotOverTheDesktop) {
    struct Case {
        bool renew, desktop, painted;
    };
    // Renewal off paints nothing. Renewal over a desktop copy also paints nothing. Only renewal
    // without the desktop repaints, with newly drawn random colours.
    for (const Case c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        BackgroundSettings s;
        s.colour1 = kRed;
        s.colour2 = kBlue;
        s.gradientStyle = 2;
        s.renewBackground = c.renew;
        s.desktopBackground = c.desktop;
        s.randomColours = true;
        gfx::Bitmap32 bg(20, 10, 0xFF010203u);
        ScriptedRandom random({9, 8, 7, 6, 5, 4});
        EXPECT_EQ(RenewBackground(bg, s, {}, random), c.painted);
        if (c.painted) {
            EXPECT_EQ(s.colour1, MakeColorRef(9, 8, 7));
            EXPECT_EQ(s.colour2, MakeColorRef(6, 5, 4));
            EXPECT_EQ(bg, Gradient(2, s.colour1, s.colour2, 20, 10));
        } else {
            // Nothing painted means no number drawn and the old fill left as it was.
            EXPECT_TRUE(random.asked.empty());
            EXPECT_EQ(bg.at(0, 0), 0xFF010203u);
        }
    }
}

TEST(DrawBackgroundPicture, TileFitAndCentre) {
    gfx::Bitmap32 picture(3, 2, 0xFF00FF00u);
    picture.at(0, 0) = 0xFFFF0000u;

    gfx::Bitmap32 tiled(8, 5, gfx::kOpaqueBlack);
    // Tiles start at the origin, so the red corner recurs wherever x is a multiple of 3 and y a
    // multiple of 2. The tile at column 6 is cut to 2 pixels wide and the third row of tiles to 1
    // pixel high.
    DrawBackgroundPicture(tiled, 8, 5, kBackgroundTile, picture);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(tiled.at(x, y), (x % 3 == 0 && y % 2 == 0) ? 0xFFFF0000u : 0xFF00FF00u) << x << "," << y;

    // Fit: 3:2 on 8 x 8 is 8 wide, round(5.33) = 5 high, top (8 - 5) div 2 = 1: (0, 1, 8, 6).
    gfx::Bitmap32 fitted(8, 8, gfx::kOpaqueBlack);
    DrawBackgroundPicture(fitted, 8, 8, kBackgroundFit, gfx::Bitmap32(3, 2, 0xFF00FF00u));
    EXPECT_EQ(fitted.at(0, 0), gfx::kOpaqueBlack);
    EXPECT_EQ(fitted.at(0, 1), 0xFF00FF00u);
    EXPECT_EQ(fitted.at(7, 5), 0xFF00FF00u);
    // Row 6 is the fitted rectangle's exclusive bottom, so it keeps the black fill.
    EXPECT_EQ(fitted.at(7, 6), gfx::kOpaqueBlack);

    // Centre with a picture larger than the canvas behaves as fit.
    gfx::Bitmap32 big(30, 20, 0xFF0000FFu);
    gfx::Bitmap32 centred(8, 8, gfx::kOpaqueBlack);
    // The 30 x 20 picture does not fit the 8 x 8 canvas, so centring gives the same result as
    // fitting.
    DrawBackgroundPicture(centred, 8, 8, kBackgroundCentre, big);
    gfx::Bitmap32 asFit(8, 8, gfx::kOpaqueBlack);
    DrawBackgroundPicture(asFit, 8, 8, kBackgroundFit, big);
    EXPECT_EQ(centred, asFit);
    EXPECT_EQ(centred.at(4, 4), 0xFF0000FFu);
}

TEST(DrawBackgroundPicture, TransparentPartsLetTheBackgroundThrough) {
    gfx::Bitmap32 picture(2, 1, 0xFFFFFFFFu);
    // This pixel has alpha 0, so the canvas colour stays under it.
    picture.at(1, 0) = 0x00FFFFFFu;
    gfx::Bitmap32 canvas(2, 1, 0xFF102030u);
    DrawBackgroundPicture(canvas, 2, 1, kBackgroundTile, picture);
    EXPECT_EQ(canvas.at(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(canvas.at(1, 0), 0xFF102030u);
}

TEST(DrawBackgroundPicture, EmptyPictureDrawsNothing) {
    gfx::Bitmap32 canvas(4, 4, 0xFF102030u);
    for (int mode : {kBackgroundTile, kBackgroundFit, kBackgroundCentre})
        DrawBackgroundPicture(canvas, 4, 4, mode, gfx::Bitmap32());
    EXPECT_EQ(canvas, gfx::Bitmap32(4, 4, 0xFF102030u));
}

}  // namespace
}  // namespace compose
