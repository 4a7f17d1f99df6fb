// Line drops 65 to 68: a wipe plus the leading line stretched over what is not revealed yet.

#include "trans/line_drop_effects.h"

#include <gtest/gtest.h>

#include "trans/bitmap_painter.h"
#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::PaintCall;
using trans::Surface;
using trans_test::Record;

TEST(LineDropEffects, StripAndSmearOfFirstAndLastFrame) {
    struct Row {
        int effect;
        std::vector<PaintCall> first, last;  // frame 1 and frame s - 1
    };
    // 800 x 600 with s = 200: 4 columns or 3 rows per frame.
    const Row rows[] = {
        {65,
         {{Surface::New, {0, 0, 4, 600}, {0, 0, 4, 600}}, {Surface::New, {4, 0, 5, 600}, {4, 0, 800, 600}}},
         {{Surface::New, {792, 0, 796, 600}, {792, 0, 796, 600}}, {Surface::New, {796, 0, 797, 600}, {796, 0, 800, 600}}}},
        {66,
         {{Surface::New, {796, 0, 800, 600}, {796, 0, 800, 600}}, {Surface::New, {796, 0, 797, 600}, {0, 0, 796, 600}}},
         {{Surface::New, {4, 0, 8, 600}, {4, 0, 8, 600}}, {Surface::New, {4, 0, 5, 600}, {0, 0, 4, 600}}}},
        {67,
         {{Surface::New, {0, 0, 800, 3}, {0, 0, 800, 3}}, {Surface::New, {0, 3, 800, 4}, {0, 3, 800, 600}}},
         {{Surface::New, {0, 594, 800, 597}, {0, 594, 800, 597}}, {Surface::New, {0, 597, 800, 598}, {0, 597, 800, 600}}}},
        {68,
         {{Surface::New, {0, 597, 800, 600}, {0, 597, 800, 600}}, {Surface::New, {0, 597, 800, 598}, {0, 0, 800, 597}}},
         {{Surface::New, {0, 3, 800, 6}, {0, 3, 800, 6}}, {Surface::New, {0, 3, 800, 4}, {0, 0, 800, 3}}}},
    };
    for (const auto& row : rows) {
        const auto r = Record(row.effect, 800, 600, 200);
        // The step that uses up the strip is not shown: s - 1 painted frames, then the final paint.
        ASSERT_EQ(r.frames().size(), 199u) << row.effect;
        EXPECT_EQ(r.frames().front(), row.first) << row.effect;
        EXPECT_EQ(r.frames().back(), row.last) << row.effect;
        EXPECT_EQ(r.trailing(), (std::vector<PaintCall>{{Surface::New, {0, 0, 800, 600}, {0, 0, 800, 600}}}));
    }
}

TEST(LineDropEffects, SmearRepeatsTheLeadingColumnOnScreen) {
    // Stop after the first frame and look at what a screen shows.
    auto pictures = trans_test::MakePictures(40, 10);
    gfx::Bitmap32 screen = pictures.OldPicture;
    trans::BitmapPainter painter(screen);
    trans::TransitionFlags flags;
    flags.StopRequested = true;
    flags.SuppressFinalPaint = true;
    trans::InstantFrameClock clock;
    trans_test::ScriptedRandom random;
    // With the stop already set the line drop ends before painting anything ...
    trans::RunTransition({65, 9, 4}, pictures, {flags, clock, painter, random});
    EXPECT_EQ(screen, pictures.OldPicture);

    // ... so stop it from the first frame's end instead.
    struct StopAfterFirst final : trans::BitmapPainter {
        using BitmapPainter::BitmapPainter;
        trans::TransitionFlags* flags = nullptr;
        void EndFrame() override { flags->StopRequested = true; }
    } stopper(screen);
    stopper.flags = &flags;
    flags.StopRequested = false;
    trans::RunTransition({65, 9, 4}, pictures, {flags, clock, stopper, random});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int sourceX = x < 10 ? x : 10;  // strip [0, 10) in place, column 10 repeated
            ASSERT_EQ(screen.at(x, y), pictures.NewPicture.at(sourceX, y)) << x << "," << y;
        }
    }
}

}  // namespace
