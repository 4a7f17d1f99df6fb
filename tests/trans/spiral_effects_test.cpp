// The spiral sweeps: a block of one eighth of the picture travels a rectangular spiral.

#include "trans/spiral_effects.h"

#include <gtest/gtest.h>

#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::PaintCall;
using trans::Surface;
using trans_test::Record;

Rect Block(const trans::RecordingPainter& r, size_t frame) {
    const auto& paints = r.frames().at(frame - 1);
    EXPECT_EQ(paints.size(), 1u);
    EXPECT_EQ(paints.at(0).from, Surface::New);
    EXPECT_EQ(paints.at(0).SourceRect, paints.at(0).DestRect);
    return paints.at(0).DestRect;
}

TEST(SpiralEffects, OutsideInStartsTopLeftAndTurnsDownAtTheRightBound) {
    // 800 x 600, s = 200: block 100 x 75, 12 pixels per frame, right bound 800 - 100 + 1.
    const auto r = Record(102, 800, 600, 200);
    EXPECT_EQ(Block(r, 1), (Rect{0, 0, 100, 75}));
    EXPECT_EQ(Block(r, 2), (Rect{12, 0, 112, 75}));
    EXPECT_EQ(Block(r, 59), (Rect{696, 0, 796, 75}));
    EXPECT_EQ(Block(r, 60), (Rect{701, 0, 800, 75}));  // x = 708 is pulled back to 701 ...
    EXPECT_EQ(Block(r, 61), (Rect{701, 12, 800, 87}));  // ... and the block moves down
}

TEST(SpiralEffects, InsideOutStartsLeftOfAndAboveTheCentre) {
    const auto r = Record(101, 800, 600, 200);
    EXPECT_EQ(Block(r, 1), (Rect{300, 225, 400, 300}));
    EXPECT_EQ(Block(r, 2), (Rect{312, 225, 412, 300}));
}

TEST(SpiralEffects, FrameCounts) {
    struct Row {
        int effect, w, h, steps;
        size_t frames;
    };
    const Row rows[] = {
        {101, 800, 600, 200, 467},  // ends when the block reaches the top-left corner
        {102, 800, 600, 200, 476},  // ends when the bounds cross
        {101, 333, 201, 32, 86},
        {102, 64, 48, 16, 47},
        {101, 800, 600, 4, 17},  // both cut at 4 s + 1 frames
        {102, 800, 600, 4, 17},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Record(row.effect, row.w, row.h, row.steps).frames().size(), row.frames)
            << row.effect << " " << row.w << "x" << row.h << " s=" << row.steps;
    }
}

}  // namespace
