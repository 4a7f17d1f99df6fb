/*
 * Tests DrawPictureLayer and ApplyMaskAlpha. DrawPictureLayer stretches a picture into a placement
 * rectangle on a target and can weight it by a stretched mask. ApplyMaskAlpha writes a mask
 * layer's blue byte into a layer's alpha. Results are checked against hand-computed rectangles and
 * channel values, including placements that run off the target, transparent source pixels and an
 * empty mask.
 */
#include "gfx/compose/picture_layer.h"

#include <gtest/gtest.h>

namespace compose {
namespace {

constexpr gfx::Pixel kRed = 0xFFFF0000u;
constexpr gfx::Pixel kBlue = 0xFF0000FFu;
constexpr gfx::Pixel kWhite = 0xFFFFFFFFu;

// White in columns below w / 2, opaque black everywhere else.
gfx::Bitmap32 HalfWhiteHalfBlack(int w, int h) {
    gfx::Bitmap32 mask(w, h, gfx::kOpaqueBlack);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 2; ++x) mask.at(x, y) = kWhite;
    return mask;
}

TEST(DrawPictureLayer, WithoutMaskStretchesThePictureIntoThePlacement) {
    gfx::Bitmap32 picture(2, 2, kRed);
    gfx::Bitmap32 target(10, 10, kBlue);
    // The expected loop reads the rectangle as left, top, right, bottom with right and bottom
    // exclusive: columns 2 to 7, rows 3 to 6.
    DrawPictureLayer(picture, target, {2, 3, 8, 7}, true, nullptr);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(target.at(x, y), (x >= 2 && x < 8 && y >= 3 && y < 7) ? kRed : kBlue) << x << "," << y;
}

TEST(DrawPictureLayer, HalfWhiteHalfBlackMaskShowsOnlyTheLeftHalf) {
    gfx::Bitmap32 picture(40, 20, kRed);
    const gfx::Bitmap32 mask = HalfWhiteHalfBlack(40, 20);
    gfx::Bitmap32 target(100, 50, kBlue);
    // The 40 x 20 mask maps one to one onto the 40 x 20 placement at (10, 10), so its white
    // columns 0 to 19 land on x 10 to 29.
    DrawPictureLayer(picture, target, {10, 10, 50, 30}, true, &mask);
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool shown = x >= 10 && x < 30 && y >= 10 && y < 30;
            ASSERT_EQ(target.at(x, y), shown ? kRed : kBlue) << x << "," << y;
        }
    }
}

TEST(DrawPictureLayer, MaskIsStretchedToThePlacementToo) {
    gfx::Bitmap32 picture(10, 10, kRed);
    const gfx::Bitmap32 mask = HalfWhiteHalfBlack(4, 2);
    gfx::Bitmap32 target(80, 40, kBlue);
    DrawPictureLayer(picture, target, {0, 0, 80, 40}, true, &mask);
    // A 4 x 2 mask on an 80 x 40 placement makes each mask pixel 20 target pixels wide. x 5 lies
    // deep in the white half and x 74 deep in the black half.
    EXPECT_EQ(target.at(5, 20), kRed);
    EXPECT_EQ(target.at(74, 20), kBlue);
    // Bilinear between the halves: a soft edge, brighter red left of the middle.
    const int left = gfx::RedOf(target.at(38, 20)), right = gfx::RedOf(target.at(41, 20));
    EXPECT_GT(left, right);
    EXPECT_GT(left, 0);
    EXPECT_LT(left, 255);
}

TEST(DrawPictureLayer, GreyMaskGivesOpacityByBrightness) {
    gfx::Bitmap32 picture(4, 4, kRed);
    const gfx::Bitmap32 mask(4, 4, 0xFF808080u);
    gfx::Bitmap32 target(4, 4, kBlue);
    DrawPictureLayer(picture, target, {0, 0, 4, 4}, true, &mask);
    // Mask blue 0x80 gives weight 128: red becomes 255 x 128 / 255 = 128 (0x80) and the blue
    // background keeps 255 x 127 / 255 = 127 (0x7F).
    EXPECT_EQ(target.at(1, 1), 0xFF80007Fu);
}

TEST(DrawPictureLayer, MaskOnlyReadsTheBlueByte) {
    gfx::Bitmap32 picture(4, 4, kRed);
    const gfx::Bitmap32 yellow(4, 4, 0xFFFFFF00u);  // bright, but no blue
    gfx::Bitmap32 target(4, 4, kBlue);
    DrawPictureLayer(picture, target, {0, 0, 4, 4}, true, &yellow);
    // Yellow has a blue byte of 0, so the mask counts as fully black and the target stays blue.
    EXPECT_EQ(target.at(2, 2), kBlue);
}

TEST(DrawPictureLayer, PlacementBeyondTheTargetKeepsItsGeometry) {
    gfx::Bitmap32 picture(20, 20, kBlue);
    picture.at(10, 10) = kRed;
    const gfx::Bitmap32 mask(20, 20, kWhite);
    for (const gfx::Bitmap32* m : {static_cast<const gfx::Bitmap32*>(nullptr), &mask}) {
        gfx::Bitmap32 target(8, 8, gfx::kOpaqueBlack);
        // The placement spans -10 to 10, so the 20 x 20 picture is drawn unscaled with its pixel
        // (10, 10) at target (0, 0). Both the null mask and the all-white mask must keep that
        // geometry.
        DrawPictureLayer(picture, target, {-10, -10, 10, 10}, true, m);
        EXPECT_EQ(target.at(0, 0), kRed);
        EXPECT_EQ(target.at(1, 1), kBlue);
        EXPECT_EQ(target.at(7, 7), kBlue);
    }
}

TEST(DrawPictureLayer, TransparencySurvivesUnlessMadeOpaque) {
    gfx::Bitmap32 gif(2, 1, kRed);
    gif.at(1, 0) = 0x00112233u;  // a cleared transparent pixel
    gfx::Bitmap32 target(2, 1, kBlue);
    // With false the source alpha is kept, so the alpha-0 pixel leaves the target blue. With true
    // below, the pixel is drawn as opaque.
    DrawPictureLayer(gif, target, {0, 0, 2, 1}, false, nullptr);
    EXPECT_EQ(target.at(0, 0), kRed);
    EXPECT_EQ(target.at(1, 0), kBlue);

    DrawPictureLayer(gif, target, {0, 0, 2, 1}, true, nullptr);
    EXPECT_EQ(target.at(1, 0), 0xFF112233u);  // drawn as if opaque: its colour shows

    // Enlarged, the colours between a see-through and an opaque pixel mix as if both were opaque.
    gfx::Bitmap32 wide(8, 1, kBlue);
    DrawPictureLayer(gif, wide, {0, 0, 8, 1}, true, nullptr);
    gfx::Bitmap32 opaqueGif = gif;
    opaqueGif.at(1, 0) = 0xFF112233u;
    gfx::Bitmap32 expected(8, 1, kBlue);
    DrawPictureLayer(opaqueGif, expected, {0, 0, 8, 1}, false, nullptr);
    // Expected is drawn from a copy where that pixel is already opaque. Enlarging must therefore
    // mix the transparent pixel's colour as if it were opaque.
    EXPECT_EQ(wide, expected);
}

TEST(DrawPictureLayer, AnEmptyMaskHidesThePicture) {
    // A mask that failed to decode leaves an empty bitmap: the mask layer stays black everywhere.
    gfx::Bitmap32 picture(4, 4, kRed);
    const gfx::Bitmap32 empty;
    gfx::Bitmap32 target(4, 4, kBlue);
    DrawPictureLayer(picture, target, {0, 0, 4, 4}, true, &empty);
    EXPECT_EQ(target, gfx::Bitmap32(4, 4, kBlue));
}

TEST(ApplyMaskAlpha, BlueBecomesAlphaAndMissingMaskPixelsCountAsZero) {
    gfx::Bitmap32 layer(3, 2, 0xFF102030u);
    gfx::Bitmap32 maskLayer(2, 1, 0xFF0000C8u);
    ApplyMaskAlpha(layer, maskLayer);
    // The mask layer is only 2 x 1, so layer pixels outside it, (2, 0) and all of row 1, get alpha
    // 0 while their colour bits stay.
    EXPECT_EQ(layer.at(0, 0), 0xC8102030u);
    EXPECT_EQ(layer.at(1, 0), 0xC8102030u);
    EXPECT_EQ(layer.at(2, 0), 0x00102030u);
    EXPECT_EQ(layer.at(0, 1), 0x00102030u);
}

}  // namespace
}  // namespace compose
