#include "gfx/compose/gradient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace compose {
namespace {

constexpr gfx::Pixel kBlack = 0xFF000000u;
constexpr gfx::Pixel kWhite = 0xFFFFFFFFu;
constexpr gfx::Pixel kFrom = 0xFF0AC81Eu;  // (10, 200, 30)
constexpr gfx::Pixel kTo = 0xFFFA0080u;    // (250, 0, 128)

gfx::Bitmap32 Paint(int kind, int w, int h, gfx::Pixel c1, gfx::Pixel c2) {
    gfx::Bitmap32 bmp(w, h, 0x12345678u);
    PaintGradient(bmp, kind, c1, bmp.bounds(), c2);
    return bmp;
}

// Largest channel difference between two pixels.
int Distance(gfx::Pixel a, gfx::Pixel b) {
    return std::max({std::abs(gfx::RedOf(a) - gfx::RedOf(b)), std::abs(gfx::GreenOf(a) - gfx::GreenOf(b)),
                     std::abs(gfx::BlueOf(a) - gfx::BlueOf(b))});
}

TEST(GradientKindForStyle, StylesOneToEight) {
    const int expected[] = {-1, 1, 0, 2, 3, 4, 5, 10, 12, -1};
    for (int style = 0; style <= 9; ++style) EXPECT_EQ(GradientKindForStyle(style), expected[style]) << style;
}

TEST(BandColour, RoundsTheStepWithTheSystemsMultiplyDivide) {
    struct Case {
        gfx::Pixel c1, c2;
        int n, N;
        gfx::Pixel expected;
    };
    const Case cases[] = {
        {kFrom, kTo, 0, 255, kFrom},
        {kFrom, kTo, 255, 255, kTo},
        {kFrom, kTo, 1, 300, 0xFF0BC71Eu},             // +0.8 -> 1, -0.67 -> -1, +0.33 -> 0
        {0xFF000001u, 0xFF000000u, 150, 300, 0xFF000000u},  // -0.5 rounds away from zero to -1
        {0xFF000000u, 0xFF000001u, 150, 300, 0xFF000001u},  // +0.5 to +1
        {0xFF000000u, 0xFF000005u, 1, 2, 0xFF000003u},      // 2.5 to 3 (half-even would give 2)
        {kFrom, kTo, 0, 0, kFrom},                        // a zero-step band is colour 1
    };
    for (const auto& c : cases) EXPECT_EQ(BandColour(c.c1, c.c2, c.n, c.N), c.expected) << c.n << "/" << c.N;
}

TEST(PaintGradient, HorizontalBandsOn800PixelsAreThreeOrFourWide) {
    const gfx::Bitmap32 bmp = Paint(kGradientHorizontal, 800, 2, kBlack, kWhite);
    std::map<int, int> widths;  // grey level (= band number) -> columns
    int previous = -1;
    for (int x = 0; x < 800; ++x) {
        const int level = gfx::BlueOf(bmp.at(x, 0));
        EXPECT_GE(level, previous);
        previous = level;
        ++widths[level];
        EXPECT_EQ(bmp.at(x, 1), bmp.at(x, 0));
    }
    ASSERT_EQ(widths.size(), 256u);
    for (const auto& [band, width] : widths) EXPECT_TRUE(width == 3 || width == 4) << "band " << band;
    EXPECT_EQ(bmp.at(0, 0), kBlack);
    EXPECT_EQ(bmp.at(799, 0), kWhite);
    // Band 4 starts at MulDiv(4, 800, 256) = 12.5 rounded away from zero: column 12 still has band 3.
    EXPECT_EQ(gfx::BlueOf(bmp.at(12, 0)), 3);
    EXPECT_EQ(gfx::BlueOf(bmp.at(13, 0)), 4);
}

TEST(PaintGradient, VerticalRunsTopToBottom) {
    const gfx::Bitmap32 bmp = Paint(kGradientVertical, 3, 600, kFrom, kTo);
    EXPECT_EQ(bmp.at(1, 0), kFrom);
    EXPECT_EQ(bmp.at(1, 599), kTo);
    EXPECT_EQ(bmp.at(0, 300), BandColour(kFrom, kTo, 128, 255));  // MulDiv(128, 600, 256) = 300
}

TEST(PaintGradient, MirroredVerticalMeetsInTheMiddleRows) {
    const gfx::Bitmap32 bmp = Paint(kGradientMirroredVertical, 800, 600, kFrom, kTo);
    for (int x : {0, 400, 799}) {
        EXPECT_EQ(bmp.at(x, 0), kFrom);
        EXPECT_EQ(bmp.at(x, 599), kFrom);
        EXPECT_EQ(bmp.at(x, 299), kTo);
        EXPECT_EQ(bmp.at(x, 300), kTo);
        EXPECT_EQ(bmp.at(x, 1), 0xFF0BC71Eu);  // band 1 of 300
        EXPECT_EQ(bmp.at(x, 598), 0xFF0BC71Eu);
    }
}

TEST(PaintGradient, MirroredHorizontalMeetsInTheMiddleColumns) {
    const gfx::Bitmap32 bmp = Paint(kGradientMirroredHorizontal, 801, 3, kFrom, kTo);
    EXPECT_EQ(bmp.at(0, 1), kFrom);
    EXPECT_EQ(bmp.at(800, 1), kFrom);
    EXPECT_EQ(bmp.at(400, 1), kTo);  // the odd width's one middle column
    EXPECT_EQ(bmp.at(399, 1), bmp.at(401, 1));
}

TEST(PaintGradient, DiagonalKeepsTwoCornersAndEndsOnTheOtherDiagonal) {
    const gfx::Bitmap32 bmp = Paint(kGradientDiagonal, 800, 600, kFrom, kTo);
    EXPECT_EQ(bmp.at(0, 0), kFrom);
    EXPECT_EQ(bmp.at(799, 599), kFrom);
    // Along the line from the bottom-left to the top-right corner the bands close on colour 2.
    for (int x = 100; x <= 700; x += 100) {
        const int y = 600 - x * 3 / 4;
        EXPECT_LE(Distance(bmp.at(x, y), kTo), 6) << x;
    }
    // Halfway from the diagonal to a kept corner the colour is halfway too (by band index).
    EXPECT_LT(Distance(bmp.at(200, 150), kFrom), Distance(bmp.at(200, 150), kTo) + 40);
    EXPECT_GT(Distance(bmp.at(200, 150), kFrom), 60);
}

TEST(PaintGradient, SweepRunsAlongTheEdgesAndMeetsItselfAtTheCorners) {
    const int W = 800, H = 600;
    const gfx::Bitmap32 bmp = Paint(kGradientSweep, W, H, kBlack, kWhite);
    struct Probe {
        int x, y;
        gfx::Pixel near;
    };
    const Probe probes[] = {
        {0, 2, kBlack},          {0, H - 3, kWhite},      // left edge runs down
        {W - 1, H - 3, kBlack},  {W - 1, 2, kWhite},      // right edge runs up
        {3, 0, kBlack},          {W - 4, 0, kWhite},      // top edge runs right
        {W - 4, H - 1, kBlack},  {3, H - 1, kWhite},      // bottom edge runs left
    };
    for (const auto& p : probes) EXPECT_LE(Distance(bmp.at(p.x, p.y), p.near), 3) << p.x << "," << p.y;
    // Every pixel is painted by some band: the scratch fill never shows through as a stray colour.
    for (int y = 0; y < H; y += 7) {
        for (int x = 0; x < W; x += 7) {
            const gfx::Pixel p = bmp.at(x, y);
            ASSERT_TRUE(gfx::RedOf(p) == gfx::GreenOf(p) && gfx::GreenOf(p) == gfx::BlueOf(p)) << x << "," << y;
        }
    }
}

TEST(PaintGradient, EllipsesAndRectanglesCloseOnTheCentre) {
    for (int kind : {kGradientEllipses, kGradientRectangles}) {
        const gfx::Bitmap32 bmp = Paint(kind, 800, 600, kBlack, kWhite);
        EXPECT_GE(gfx::BlueOf(bmp.at(401, 301)), 250) << kind;
        // Grey rises from the left edge to the centre.
        for (int x = 10; x < 400; x += 10) EXPECT_LE(gfx::BlueOf(bmp.at(x - 10, 300)), gfx::BlueOf(bmp.at(x, 300))) << kind;
    }
    // The rectangles start on the border; band 1 already begins one pixel in.
    const gfx::Bitmap32 rects = Paint(kGradientRectangles, 800, 600, kFrom, kTo);
    EXPECT_EQ(rects.at(0, 0), kFrom);
    EXPECT_EQ(rects.at(0, 300), kFrom);
    EXPECT_EQ(rects.at(1, 300), BandColour(kFrom, kTo, 1, 255));
    // The first ellipses reach a quarter beyond every edge, so the edges are already a third of the
    // way (band 51 of 155 at the middle of the left edge) and the corners a little less.
    const gfx::Bitmap32 ellipses = Paint(kGradientEllipses, 800, 600, kBlack, kWhite);
    EXPECT_NEAR(gfx::BlueOf(ellipses.at(0, 300)), 255 * 51 / 155, 4);
    EXPECT_LT(gfx::BlueOf(ellipses.at(0, 0)), gfx::BlueOf(ellipses.at(0, 300)));
}

TEST(PaintGradient, UnknownKindPaintsColourOne) {
    const gfx::Bitmap32 bmp = Paint(7, 20, 10, kFrom, kTo);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(bmp.at(x, y), kFrom);
}

TEST(PaintGradient, PaintsTheAreasExtentFromTheOrigin) {
    gfx::Bitmap32 canvas(10, 10, 0xFF112233u);
    PaintGradient(canvas, kGradientMirroredVertical, kFrom, {2, 2, 6, 5}, kTo);
    EXPECT_EQ(canvas.at(0, 0), kFrom);        // the area's left and top do not offset the gradient
    EXPECT_EQ(canvas.at(5, 2), kTo);          // the middle of its five rows
    EXPECT_EQ(canvas.at(5, 4), kFrom);        // its last row
    EXPECT_EQ(canvas.at(6, 2), 0xFF112233u);  // beyond its right edge: untouched
    EXPECT_EQ(canvas.at(5, 5), 0xFF112233u);
}

}  // namespace
}  // namespace compose
