// The blurred fill and the portrait pair against references worked out by hand: plain and
// two-coloured pictures whose fills and pair frames can be told pixel by pixel, within a
// tolerance for the filters' rounding.

#include <gtest/gtest.h>

#include "common/random.h"
#include "gfx/compose/placement.h"
#include "gfx/photoframe/blur_fill.h"
#include "gfx/photoframe/portrait_pair.h"
#include "gfx/photoframe/saliency.h"
#include "tests/text/fake_text_renderer.h"

namespace photoframe {
namespace {

using text::testing::BlockFont;

gfx::Bitmap32 Halves(int w, int h, gfx::Pixel left, gfx::Pixel right) {
    gfx::Bitmap32 b(w, h, left);
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x) b.at(x, y) = right;
    return b;
}

TEST(BlurFill, APlainPictureGivesItsColourDarkened) {
    const gfx::Pixel colour = gfx::MakePixel(255, 200, 100, 50);
    const gfx::Pixel expected = gfx::MakePixel(255, 100, 50, 25);  // x 128 / 255
    for (auto [w, h] : {std::pair{300, 400}, std::pair{1000, 200}, std::pair{1, 1}}) {
        const gfx::Bitmap32 fill = BlurFill(gfx::Bitmap32(w, h, colour), 320, 180);
        ASSERT_EQ(fill.width(), 320);
        ASSERT_EQ(fill.height(), 180);
        for (int y = 0; y < 180; y += 7) {
            for (int x = 0; x < 320; x += 7) {
                ASSERT_NEAR(gfx::RedOf(fill.at(x, y)), gfx::RedOf(expected), 1);
                ASSERT_NEAR(gfx::GreenOf(fill.at(x, y)), gfx::GreenOf(expected), 1);
                ASSERT_NEAR(gfx::BlueOf(fill.at(x, y)), gfx::BlueOf(expected), 1);
                ASSERT_EQ(gfx::AlphaOf(fill.at(x, y)), 255);
            }
        }
    }
    EXPECT_EQ(BlurFill(gfx::Bitmap32(), 8, 4), gfx::Bitmap32(8, 4, gfx::kOpaqueBlack));
}

TEST(BlurFill, TwoColoursMeetInAWideSoftBand) {
    // Red left, blue right, portrait: the fill covers the frame with the picture's middle band, so
    // its left edge is dark red, its right edge dark blue and the middle their mean.
    const gfx::Bitmap32 fill = BlurFill(Halves(300, 400, 0xFFFF0000u, 0xFF0000FFu), 640, 360);
    const int y = 180;
    EXPECT_NEAR(gfx::RedOf(fill.at(0, y)), 128, 4);
    EXPECT_NEAR(gfx::BlueOf(fill.at(0, y)), 0, 4);
    EXPECT_NEAR(gfx::BlueOf(fill.at(639, y)), 128, 4);
    EXPECT_NEAR(gfx::RedOf(fill.at(320, y)), 64, 8);
    EXPECT_NEAR(gfx::BlueOf(fill.at(320, y)), 64, 8);
    // A strong blur: the change from 90 % red to 10 % red takes more than a tenth of the width,
    // and red never increases from left to right.
    int first = -1, last = -1;
    for (int x = 0; x < 640; ++x) {
        const int red = gfx::RedOf(fill.at(x, y));
        if (x > 0) {
            ASSERT_LE(red, gfx::RedOf(fill.at(x - 1, y)) + 1) << x;
        }
        if (red < 115 && first < 0) first = x;
        if (red > 13) last = x;
    }
    EXPECT_GT(last - first, 64);
    // Rows agree: the picture does not change from top to bottom.
    for (int x = 0; x < 640; x += 16) EXPECT_LE(std::abs(int(gfx::RedOf(fill.at(x, 0))) - gfx::RedOf(fill.at(x, 359))), 1);
}

TEST(BlurFill, CoverCropKeepsTheFramesShapeInTheMiddle) {
    EXPECT_EQ(CoverCrop(300, 400, 1920, 1080), (gfx::Rect{0, 115, 300, 284}));  // 300 x 168.75 -> 169
    EXPECT_EQ(CoverCrop(4000, 1000, 1920, 1080), (gfx::Rect{1111, 0, 2889, 1000}));
    EXPECT_EQ(CoverCrop(1920, 1080, 1920, 1080), (gfx::Rect{0, 0, 1920, 1080}));
}

class Pair : public ::testing::Test {
protected:
    Pair() {
        frame.width = 400;
        frame.height = 200;
        frame.background = &background;
        frame.logo = &logo;
        frame.text = {&font, {}, 96};
        for (compose::OverlayText* c : {&leftCaption, &rightCaption}) {
            c->points = 9;
            c->place = {compose::kBottomLeft, 2, 2};
            c->colour = 0x00FFFFFF;
            c->transparent = true;
        }
        leftCaption.text = "L";
        rightCaption.text = "R";
    }
    gfx::Bitmap32 background{400, 200, 0xFF101010u};
    compose::Logo logo{gfx::Bitmap32(10, 10, 0xFF00FF00u), {compose::kTopCentre, 0, 0}};
    BlockFont font;
    compose::OverlayText leftCaption, rightCaption;
    compose::FrameRequest frame;
    gfx::Bitmap32 red{100, 200, 0xFFFF0000u};   // portrait 1:2
    gfx::Bitmap32 blue{150, 200, 0xFF0000FFu};  // portrait 3:4
};

TEST_F(Pair, EachPictureFitsItsHalfWithItsCaptionAndOneLogoOverAll) {
    common::SeededRandom random(1);
    const PairSide left{&red, 0, 0, compose::kSizeFit, &leftCaption, nullptr};
    const PairSide right{&blue, 0, 0, compose::kSizeFit, &rightCaption, nullptr};
    const ComposedPair out = ComposePair(frame, left, right, random);
    // Fitted into 200 x 200 halves: 100 x 200 centred at 50, 150 x 200 centred at 225.
    EXPECT_EQ(out.leftPlacement, (gfx::Rect{50, 0, 150, 200}));
    EXPECT_EQ(out.rightPlacement, (gfx::Rect{225, 0, 375, 200}));
    struct Probe {
        int x, y;
        gfx::Pixel expected;
    };
    const Probe probes[] = {
        {10, 100, 0xFF101010u}, {51, 100, 0xFFFF0000u}, {149, 100, 0xFFFF0000u},
        {160, 100, 0xFF101010u}, {226, 100, 0xFF0000FFu}, {374, 100, 0xFF0000FFu},
        {380, 100, 0xFF101010u}, {199, 5, 0xFF00FF00u},  // the logo, once, at the top centre of the whole frame
        {300, 5, 0xFF0000FFu},
    };
    for (const Probe& p : probes) EXPECT_EQ(out.frame.at(p.x, p.y), p.expected) << p.x << "," << p.y;
    // Captions: bottom-left of each half, white block letters on the background.
    EXPECT_EQ(out.frame.at(2, 200 - 2 - 3), 0xFFFFFFFFu);
    EXPECT_EQ(out.frame.at(202, 200 - 2 - 3), 0xFFFFFFFFu);
    EXPECT_EQ(out.frame.at(15, 200 - 2 - 3), 0xFF101010u);
}

TEST_F(Pair, AHalfCanHaveItsOwnFill) {
    common::SeededRandom random(1);
    const gfx::Bitmap32 leftFill(200, 200, 0xFF404000u);
    const gfx::Bitmap32 rightFill(200, 200, 0xFF004040u);
    const ComposedPair out = ComposePair(frame, {&red, 0, 0, compose::kSizeFit, nullptr, &leftFill},
                                         {&blue, 0, 0, compose::kSizeFit, nullptr, &rightFill}, random);
    EXPECT_EQ(out.frame.at(10, 100), 0xFF404000u);
    EXPECT_EQ(out.frame.at(390, 100), 0xFF004040u);
    EXPECT_EQ(out.frame.at(100, 100), 0xFFFF0000u);
}

TEST(Saliency, FocusLiesWhereTheDetailIs) {
    struct Case {
        int w, h;
        double px, py;  // centre of a busy patch, fractions
    };
    const Case cases[] = {{400, 300, 0.75, 0.3}, {300, 500, 0.2, 0.8}, {640, 200, 0.5, 0.5}};
    for (const Case& c : cases) {
        gfx::Bitmap32 b(c.w, c.h, 0xFF6080A0u);
        const int cx = int(c.px * c.w), cy = int(c.py * c.h), r = std::min(c.w, c.h) / 10;
        for (int y = cy - r; y < cy + r; ++y)
            for (int x = cx - r; x < cx + r; ++x) b.at(x, y) = ((x / 4 + y / 4) % 2) ? 0xFFFFFFFFu : 0xFF000000u;
        const PointF f = FindFocus(b);
        EXPECT_NEAR(f.x, c.px, 0.06) << c.w << "x" << c.h;
        EXPECT_NEAR(f.y, c.py, 0.06) << c.w << "x" << c.h;
    }
    const PointF plain = FindFocus(gfx::Bitmap32(500, 300, 0xFF336699u));
    EXPECT_EQ(plain.x, 0.5);
    EXPECT_EQ(plain.y, 0.5);
}

}  // namespace
}  // namespace photoframe
