// Box Out and Box In: a centred box of the picture's proportions grows or shrinks.

#include "trans/box_effects.h"

#include <gtest/gtest.h>

#include "trans/bitmap_painter.h"
#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::PaintCall;
using trans::Surface;
using trans_test::Record;

TEST(BoxEffects, BoxOutGrowsByFourPixelsPerSideAt800x600) {
    const auto r = Record(69, 800, 600, 200);  // d = 4: f = 4, 8, ..., 400
    ASSERT_EQ(r.frames().size(), 100u);
    EXPECT_EQ(r.frames().front(), (std::vector<PaintCall>{{Surface::New, {396, 297, 404, 303}, {396, 297, 404, 303}}}));
    // f = 200: g = round(150)
    EXPECT_EQ(r.frames()[49], (std::vector<PaintCall>{{Surface::New, {200, 150, 600, 450}, {200, 150, 600, 450}}}));
    EXPECT_EQ(r.frames().back(), (std::vector<PaintCall>{{Surface::New, {0, 0, 800, 600}, {0, 0, 800, 600}}}));
}

TEST(BoxEffects, BoxOutBoxesThatPassTheEdgesAreCutToThePicture) {
    // W = 30, s = 4: d = 7, e = 15; f = 7, 14, 21 (21 < 22): the last box is wider than the picture.
    const auto r = Record(69, 30, 20, 4);
    ASSERT_EQ(r.frames().size(), 3u);
    EXPECT_EQ(r.frames().back(), (std::vector<PaintCall>{{Surface::New, {0, 0, 30, 20}, {0, 0, 30, 20}}}));
}

TEST(BoxEffects, BoxInKeepsTheOldPictureOnlyInsideTheShrinkingBox) {
    // 40 x 30, s = 10: d = 4, e = 20; f = 20, 16, 12, 8, 4 and g = round(0.75 f).
    auto oldPicture = trans_test::Pattern(40, 30, 2), newPicture = trans_test::Pattern(40, 30, 1);
    trans_test::ScriptedRandom random;
    const auto run = trans::RenderEffectFrames(oldPicture, newPicture, 70, 10, random);
    const Rect boxes[] = {{0, 0, 40, 30}, {4, 3, 36, 27}, {8, 6, 32, 24}, {12, 9, 28, 21}, {16, 12, 24, 18}};
    ASSERT_EQ(run.frames.size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
        const Rect box = boxes[k];
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const auto want = box.contains(x, y) ? oldPicture.at(x, y) : newPicture.at(x, y);
                ASSERT_EQ(run.frames[k].at(x, y), want) << "frame " << k + 1 << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(run.finished, newPicture);
}

TEST(BoxEffects, BoxInAt800x600EndsWithTheSmallestBox) {
    const auto r = Record(70, 800, 600, 200);  // f = 400, 396, ..., 4
    EXPECT_EQ(r.frames().size(), 100u);

    auto pictures = trans_test::MakePictures(800, 600);
    gfx::Bitmap32 screen = pictures.OldPicture;
    trans::BitmapPainter painter(screen);
    trans::TransitionFlags flags;
    flags.SuppressFinalPaint = true;  // keep the last frame
    trans::InstantFrameClock clock;
    trans_test::ScriptedRandom random;
    trans::RunTransition({70, 9, 200}, pictures, {flags, clock, painter, random});
    const Rect last{396, 297, 404, 303};
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            const auto want = last.contains(x, y) ? pictures.OldPicture.at(x, y) : pictures.NewPicture.at(x, y);
            ASSERT_EQ(screen.at(x, y), want) << x << "," << y;
        }
    }
}

TEST(BoxEffects, StepWiderThanHalfThePictureStillMovesOnePixelPerFrame) {
    // W < s makes W div s 0: Box Out steps by 1 and Box In shrinks by 1, both from e = 5.
    EXPECT_EQ(Record(69, 10, 10, 20).frames().size(), 5u);  // f = 1 .. 5
    EXPECT_EQ(Record(70, 10, 10, 20).frames().size(), 5u);  // f = 5 .. 1
}

}  // namespace
