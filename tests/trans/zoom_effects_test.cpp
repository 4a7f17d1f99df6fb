// The zoom effects: growing rectangles into which the new picture, or a part, is drawn shrunk.

#include "trans/zoom_effects.h"

#include <gtest/gtest.h>

#include "trans/bitmap_painter.h"
#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::PaintCall;
using trans::Surface;
using trans_test::Record;

std::vector<PaintCall> Shows(std::initializer_list<Rect> rects) {
    std::vector<PaintCall> out;
    for (const Rect& r : rects) out.push_back({Surface::Scratch, r, r});
    return out;
}

TEST(TZoom, EdgesMoveByTheirStepsAndRoundSeparately) {
    trans::TZoom zoom(400, 300, 0, 0, 3, -2, -1.5, 2, 1.5, {0, 0, 800, 600});
    EXPECT_TRUE(zoom.Step());
    EXPECT_EQ(zoom.destRect(), (Rect{398, 298, 402, 302}));  // 298.5 and 301.5 round to even
    EXPECT_TRUE(zoom.Step());
    EXPECT_EQ(zoom.destRect(), (Rect{396, 297, 404, 303}));
    EXPECT_FALSE(zoom.Step());
    EXPECT_FALSE(zoom.Step());  // no steps left: nothing changes
    EXPECT_EQ(zoom.destRect(), (Rect{394, 296, 406, 304}));
    EXPECT_EQ(zoom.sourceRect(), (Rect{0, 0, 800, 600}));
}

TEST(ZoomEffects, ZoomInGrowsFromTheCentreInSFrames) {
    const auto r = Record(103, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 200u);
    EXPECT_EQ(r.frames().front(), Shows({{398, 298, 402, 302}}));
    EXPECT_EQ(r.frames().back(), Shows({{0, 0, 800, 600}}));
}

TEST(ZoomEffects, ZoomFromUpLeftGrowsFromTheCorner) {
    const auto r = Record(104, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 200u);
    for (int k = 1; k <= 200; ++k) {
        const Rect want{0, 0, 4 * k, 3 * k};
        ASSERT_EQ(r.frames()[size_t(k - 1)], Shows({want})) << "frame " << k;
    }
}

TEST(ZoomEffects, DoorHalvesMeetInTheMiddle) {
    const auto r = Record(112, 800, 600, 200);
    EXPECT_EQ(r.frames().front(), Shows({{0, 0, 2, 600}, {798, 0, 800, 600}}));
    EXPECT_EQ(r.frames().back(), Shows({{0, 0, 400, 600}, {400, 0, 800, 600}}));
    const auto v = Record(113, 800, 600, 200);
    EXPECT_EQ(v.frames().back(), Shows({{0, 0, 800, 300}, {0, 300, 800, 600}}));
}

TEST(ZoomEffects, QuattroSplitsAnOddWidthAtItsHalf) {
    // W = 801: the quarters' sources are split at 400 and the top-left zoom starts at (200, 150).
    const auto r = Record(114, 801, 600, 4);
    ASSERT_EQ(r.frames().size(), 4u);
    // Frame 1: a quarter step of 801 / 16 = 50.06 and 600 / 16 = 37.5 from each start point.
    EXPECT_EQ(r.frames().front(), Shows({{150, 112, 250, 188}, {550, 112, 650, 188}, {150, 412, 250, 488},
                                         {550, 412, 650, 488}}));
    // Frame 4: left quarters (0, 400), right ones (400, 800): the right source is 401 wide.
    EXPECT_EQ(r.frames().back(), Shows({{0, 0, 400, 300}, {400, 0, 800, 300}, {0, 300, 400, 600},
                                        {400, 300, 800, 600}}));
}

TEST(ZoomEffects, TheZoomedPictureIsTheNearestPixelStretch) {
    // Zoom From Bottom Right at 40 x 30, s = 4, frame 2: the whole picture into (20, 15, 40, 30).
    auto pictures = trans_test::MakePictures(40, 30);
    gfx::Bitmap32 screen = pictures.OldPicture;
    struct StopAfterTwo final : trans::BitmapPainter {
        using BitmapPainter::BitmapPainter;
        trans::TransitionFlags* flags = nullptr;
        int frames = 0;
        void EndFrame() override {
            if (++frames == 2) flags->StopRequested = true;
        }
    } painter(screen);
    trans::TransitionFlags flags;
    flags.SuppressFinalPaint = true;
    painter.flags = &flags;
    trans::InstantFrameClock clock;
    trans_test::ScriptedRandom random;
    trans::RunTransition({107, 9, 4}, pictures, {flags, clock, painter, random});

    // Each pixel takes the source pixel under its centre: (j + 0.5) * 2 = 2 j + 1.
    gfx::Bitmap32 want = pictures.OldPicture;
    for (int y = 15; y < 30; ++y) {
        for (int x = 20; x < 40; ++x) want.at(x, y) = pictures.NewPicture.at(2 * (x - 20) + 1, 2 * (y - 15) + 1);
    }
    EXPECT_EQ(screen, want);
}

}  // namespace
