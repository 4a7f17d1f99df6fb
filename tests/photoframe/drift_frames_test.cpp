// Frames of a drifting item: the picture moves inside its view while the background, logo,
// caption and mask stay exactly where the still frame has them, and the first frame is the still
// frame's picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/random.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/placement.h"
#include "gfx/photoframe/drift_frames.h"
#include "gfx/photoframe/overlay_layer.h"
#include "tests/text/fake_text_renderer.h"

namespace photoframe {
namespace {

using text::testing::BlockFont;

constexpr gfx::Pixel kGround = 0xFF203040u;

int Difference(gfx::Pixel a, gfx::Pixel b) {
    int d = 0;
    for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return d;
}

// A picture with detail everywhere, so any move shows.
gfx::Bitmap32 Pattern(int w, int h) {
    gfx::Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = gfx::MakePixel(255, uint8_t(x * 7), uint8_t(y * 5), uint8_t((x ^ y) * 3));
    return b;
}

class DriftFramesTest : public ::testing::Test {
protected:
    DriftFramesTest() {
        logo.bitmap.at(0, 0) = 0x80FF0000u;  // a half-covering pixel
        caption.text = "caption";
        caption.points = 9;
        caption.place = {compose::kBottomLeft, 4, 4};
        caption.shadow = true;
        caption.boxColour = 0x00FFFFFF;
        request.width = 320;
        request.height = 180;
        request.background = &background;
        request.logo = &logo;
        request.text = {&font, {}, 96};
        request.sizeMode = compose::kSizeFit;
        request.caption = &caption;
    }

    DriftPath Plan(bool reverse = false) {
        common::SeededRandom random(1);
        DriftRequest r;
        r.frameWidth = 320;
        r.frameHeight = 180;
        r.placement = compose::PlacePicture(request.sizeMode, 320, 180, picture.width(), picture.height(), random);
        r.pictureWidth = picture.width();
        r.pictureHeight = picture.height();
        r.strength = DriftStrength::kStrong;
        r.focus = PointF{0.3, 0.6};
        r.reverse = reverse;
        return *PlanDrift(r);
    }

    gfx::Bitmap32 background{320, 180, kGround};
    compose::Logo logo{gfx::Bitmap32(12, 12, 0xFF0000FFu), {compose::kTopRight, 3, 3}};
    BlockFont font;
    compose::OverlayText caption;
    compose::FrameRequest request;
    gfx::Bitmap32 picture = Pattern(240, 200);  // portrait-ish: bars left and right
};

TEST_F(DriftFramesTest, FirstFrameIsTheStillFrameAndOnlyThePictureMoves) {
    common::SeededRandom random(1);
    const compose::ComposedFrame still = compose::ComposeFrame(request, picture, random);
    DriftFrames drift(request, picture, Plan());
    gfx::Bitmap32 first, later;
    drift.Render(0, first);
    drift.Render(0.7, later);

    const gfx::Rect view = drift.path().view;
    EXPECT_EQ(view, still.placement);
    int worstAtStart = 0, changedInView = 0;
    for (int y = 0; y < 180; ++y) {
        for (int x = 0; x < 320; ++x) {
            worstAtStart = std::max(worstAtStart, Difference(first.at(x, y), still.frame.at(x, y)));
            if (!view.contains(x, y)) {
                ASSERT_EQ(later.at(x, y), still.frame.at(x, y)) << "outside the view at " << x << "," << y;
            } else if (Difference(later.at(x, y), first.at(x, y)) > 8) {
                ++changedInView;
            }
        }
    }
    EXPECT_LE(worstAtStart, 3);  // the same picture, sampled by another (fractional) path
    EXPECT_GT(changedInView, view.width() * view.height() / 2);
}

TEST_F(DriftFramesTest, OverlaysStayOnTopInEveryFrame) {
    // The caption sits over the picture's view: its pixels must not move with the picture.
    caption.place = {compose::kBottomCentre, 0, 10};
    common::SeededRandom random(1);
    const compose::ComposedFrame still = compose::ComposeFrame(request, picture, random);
    gfx::Bitmap32 captionOnly(320, 180, 0xFF000000u);
    compose::DrawItemCaption(captionOnly, caption, request.text);
    DriftFrames drift(request, picture, Plan());
    gfx::Bitmap32 frame;
    for (double t : {0.0, 0.5, 1.0}) {
        drift.Render(t, frame, t > 0);
        int checked = 0;
        for (int y = 0; y < 180; ++y) {
            for (int x = 0; x < 320; ++x) {
                // Where the caption's box or ink covers fully, the frame shows it whatever is under it.
                if (captionOnly.at(x, y) == 0xFF000000u) continue;
                ++checked;
                ASSERT_LE(Difference(frame.at(x, y), still.frame.at(x, y)), 1) << t << " at " << x << "," << y;
            }
        }
        EXPECT_GT(checked, 100);
    }
}

TEST_F(DriftFramesTest, AMaskStaysWhereTheStillFrameHasIt) {
    // A mask that hides the picture's left half.
    gfx::Bitmap32 mask(20, 20, 0xFFFFFFFFu);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) mask.at(x, y) = 0xFF000000u;
    request.mask = &mask;
    request.caption = nullptr;
    request.logo = nullptr;
    DriftFrames drift(request, picture, Plan());
    gfx::Bitmap32 frame;
    drift.Render(1, frame);
    const gfx::Rect view = drift.path().view;
    for (int y = view.top; y < view.bottom; ++y) {
        ASSERT_EQ(frame.at(view.left + 2, y), kGround);
        ASSERT_NE(frame.at(view.right - 3, y), kGround);
    }
}

// A window's display is memory the drift does not own and holds a frame of the item already:
// drawn there, each frame equals the one drawn into a bitmap, with or without a mask; memory of
// another size is left alone.
TEST_F(DriftFramesTest, FramesDrawnIntoAWindowsMemoryEqualTheBitmapsFrames) {
    gfx::Bitmap32 mask(20, 20, 0xFFFFFFFFu);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 7; ++x) mask.at(x, y) = 0xFF000000u;
    const gfx::Bitmap32* masks[] = {nullptr, &mask};
    for (const gfx::Bitmap32* m : masks) {
        request.mask = m;
        DriftFrames drift(request, picture, Plan());
        gfx::Bitmap32 expected;
        drift.Render(0, expected);
        std::vector<gfx::Pixel> display(expected.data(), expected.data() + expected.byteSize() / sizeof(gfx::Pixel));
        for (double t : {0.25, 0.6, 1.0}) {
            drift.Render(t, expected, true);
            drift.RenderView(t, gfx::PixelRows{display.data(), expected.width(), expected.height()});
            ASSERT_TRUE(std::equal(display.begin(), display.end(), expected.data())) << t << (m ? " masked" : "");
        }
        std::vector<gfx::Pixel> other(size_t(expected.width() - 1) * size_t(expected.height()), 0x12345678u);
        drift.RenderView(0.5, gfx::PixelRows{other.data(), expected.width() - 1, expected.height()});
        EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](gfx::Pixel p) { return p == 0x12345678u; }));
    }
}

TEST(OverlayLayer, CapturedOverlaysBlendAsIfDrawnDirectly) {
    compose::Logo logo{gfx::Bitmap32(8, 8, 0xFFFFFF00u), {compose::kCentre, 0, 0}};
    for (int i = 0; i < 8; ++i) logo.bitmap.at(i, 3) = gfx::MakePixel(uint8_t(i * 36), 200, 10, 90);
    const auto draw = [&](gfx::Bitmap32& target) { compose::StampLogo(target, logo); };
    const OverlayLayer layer = OverlayLayer::Capture(40, 30, draw);
    ASSERT_FALSE(layer.empty());
    gfx::Bitmap32 under(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) under.at(x, y) = gfx::MakePixel(255, uint8_t(x * 6), uint8_t(y * 8), 77);
    gfx::Bitmap32 direct = under, captured = under;
    draw(direct);
    layer.BlendOnto(captured, captured.bounds());
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_LE(Difference(direct.at(x, y), captured.at(x, y)), 2) << x << "," << y;
    // Limited to a part of the frame, nothing outside it changes.
    gfx::Bitmap32 part = under;
    layer.BlendOnto(part, {0, 0, 20, 30});
    EXPECT_EQ(part.at(23, 15), under.at(23, 15));
    EXPECT_TRUE(OverlayLayer::Capture(40, 30, [](gfx::Bitmap32&) {}).empty());
}

}  // namespace
}  // namespace photoframe
