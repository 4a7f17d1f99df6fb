// The fractional view: at whole-pixel positions it is the ordinary stretch, between them it mixes
// neighbours by the fraction, and its fast paths agree with the reference loops.

#include <gtest/gtest.h>

#include "gfx/pixel_path.h"
#include "gfx/stretch.h"
#include "gfx/stretch_view.h"
#include "pixel_test_util.h"

namespace gfx {
namespace {

int MaxChannelDifference(Pixel a, Pixel b) {
    int d = 0;
    for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return d;
}

TEST(StretchView, WholePixelViewsMatchTheStretch) {
    const Bitmap32 src = test::SeededBitmap(3, 64, 48, test::AlphaMix::Opaque);
    struct Case {
        Rect srcRect;
        Rect dstRect;
    };
    const Case cases[] = {
        {{0, 0, 64, 48}, {0, 0, 64, 48}},     // a copy
        {{8, 4, 40, 28}, {0, 0, 32, 24}},     // a crop at its own size
        {{8, 4, 40, 28}, {5, 3, 69, 51}},     // the crop enlarged twice, placed off the origin
        {{0, 0, 64, 48}, {0, 0, 80, 60}},     // enlarged by 1.25, as a drift's closest framing
    };
    ViewScratch scratch;
    for (const Case& c : cases) {
        Bitmap32 expected(96, 64, 0), actual(96, 64, 0);
        Stretch(expected, c.dstRect, src, c.srcRect);
        StretchView(actual, c.dstRect, src,
                    {double(c.srcRect.left), double(c.srcRect.top), double(c.srcRect.width()) / c.dstRect.width(),
                     double(c.srcRect.height()) / c.dstRect.height()},
                    scratch);
        int worst = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x) worst = std::max(worst, MaxChannelDifference(expected.at(x, y), actual.at(x, y)));
        // Both filter with 8-bit weights, rounded each their own way. The ordinary stretch clamps at the crop's edge, the view reads the pixels beyond it.
        const bool cropEnlarged = c.srcRect.left > 0 && c.dstRect.width() > c.srcRect.width();
        EXPECT_LE(worst, cropEnlarged ? 255 : 2) << c.dstRect.left << "," << c.dstRect.right;
        if (!cropEnlarged) continue;
        // Away from the crop's edge both agree.
        for (int y = c.dstRect.top + 2; y < c.dstRect.bottom - 2; ++y)
            for (int x = c.dstRect.left + 2; x < c.dstRect.right - 2; ++x)
                ASSERT_LE(MaxChannelDifference(expected.at(x, y), actual.at(x, y)), 2) << x << "," << y;
    }
}

TEST(StretchView, AFractionalOriginMixesNeighboursByTheFraction) {
    Bitmap32 src(4, 1, 0xFF000000u);
    src.at(1, 0) = 0xFF0000C8u;  // blue 200 between black pixels
    Bitmap32 dst(4, 1, 0);
    ViewScratch scratch;
    StretchView(dst, {0, 0, 4, 1}, src, {0.25, 0, 1, 1}, scratch);
    // Pixel 0 samples x = 0.25 (a quarter of 200), pixel 1 x = 1.25 (three quarters).
    EXPECT_NEAR(BlueOf(dst.at(0, 0)), 50, 1);
    EXPECT_NEAR(BlueOf(dst.at(1, 0)), 150, 1);
    EXPECT_EQ(BlueOf(dst.at(2, 0)), 0);
}

// The fast paths pick both pixels of each tap out of a few loads while the taps stay close
// together, and fall back per group where they spread: every step a drift uses (a zoom in either
// direction), steps around the fallbacks' limits (8 and 16, or 32, source pixels per group), and
// views that run into the source's last columns and rows, where no group may read beyond them.
TEST(StretchView, FastPathsMatchTheReference) {
    const Bitmap32 src = test::SeededBitmap(9, 300, 200, test::AlphaMix::Random);
    const ViewPlacement views[] = {
        {17.3, 11.8, 0.87, 0.91},   // zooming in
        {0.4, 0.2, 1.15, 1.1},      // zoomed out by a gentle drift's limit
        {3.7, 9.2, 1.0, 1.0},       // a pan at one to one
        {40.7, 3.3, 1.9, 0.5},      // nearly twice the source per pixel
        {2.2, 5.5, 2.6, 0.74},      // beyond: the taps' groups fall back
        {120.6, 30.1, 0.7, 0.93},   // into the last columns and rows
        {-5.5, -7.25, 0.31, 0.45},  // before the first ones
    };
    ViewScratch scratch;
    for (const ViewPlacement& view : views) {
        Bitmap32 reference(257, 181, 0);
        {
            test::ScopedPixelPath path(PixelPath::Reference);
            StretchView(reference, {-3, 2, 254, 183}, src, view, scratch);
        }
        for (PixelPath p : test::kAllPaths) {
            if (p == PixelPath::Reference || !PixelPathSupported(p)) continue;
            test::ScopedPixelPath path(p);
            Bitmap32 fast(257, 181, 0);
            StretchView(fast, {-3, 2, 254, 183}, src, view, scratch);
            EXPECT_EQ(test::Crc32(fast), test::Crc32(reference)) << PixelPathName(p) << " step " << view.stepX;
        }
    }
}

TEST(StretchView, EdgesRepeatAndSinglePixelSourcesFill) {
    const Bitmap32 one(1, 1, 0xFF123456u);
    Bitmap32 dst(5, 3, 0);
    ViewScratch scratch;
    StretchView(dst, {0, 0, 5, 3}, one, {-2, -1, 0.3, 0.5}, scratch);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(dst.at(x, y), 0xFF123456u);
    Bitmap32 src(2, 2, 0xFF000000u);
    src.at(1, 1) = 0xFFFFFFFFu;
    StretchView(dst, {0, 0, 5, 3}, src, {5, 5, 1, 1}, scratch);  // entirely past the corner
    EXPECT_EQ(dst.at(4, 2), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace gfx
