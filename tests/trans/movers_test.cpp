/*
 * Tests two movers that each advance by a fractional step per Step call and round their positions
 * half to even. TSlide shifts a fixed region by an offset that approaches zero, copying from the
 * part of the shifted region still inside the region and clipping everything to the picture. TFold
 * reveals a strip at its current position, clipped to the picture, and then moves it. Both stop
 * moving once their step count is used up and keep their last rectangles.
 */
#include "trans/movers.h"

#include <gtest/gtest.h>

namespace {

using gfx::Rect;
using trans::Surface;
using trans::TFold;
using trans::TSlide;

// Traced for "from the left": the offset -100 + 10 = -90 shifts [100, 200) to [10, 110). Its
// overlap with the region is the destination [100, 110), and the source lies 90 further right, at
// [190, 200).
TEST(TSlide, ShowsThePartOfTheShiftedRegionStillInside) {
    struct Row {
        const char* name;
        int offsetX, offsetY;
        double stepX, stepY;
        Rect wantSource, wantDest;
    };
    // Region [100, 200) x [50, 150) of a 300 x 200 picture; one step is taken before the check.
    const Row rows[] = {
        {"from the left", -100, 0, 10, 0, {190, 50, 200, 150}, {100, 50, 110, 150}},
        {"from the right", 100, 0, -10, 0, {100, 50, 110, 150}, {190, 50, 200, 150}},
        {"from above", 0, -100, 0, 25, {100, 125, 200, 150}, {100, 50, 200, 75}},
        {"half to even", 100, 100, -51.5, -51.5, {100, 50, 152, 102}, {148, 98, 200, 150}},  // 148.5 -> 148
        {"in place", -3, 0, 3, 0, {100, 50, 200, 150}, {100, 50, 200, 150}},
        {"still outside", -130, 0, 10, 0, {}, {}},
        {"exactly one region out", -110, 0, 10, 0, {200, 50, 200, 150}, {100, 50, 100, 150}},
    };
    for (const auto& r : rows) {
        TSlide slide(r.offsetX, r.offsetY, 5, r.stepX, r.stepY, {100, 50, 200, 150}, Surface::New, 300, 200);
        EXPECT_TRUE(slide.Step()) << r.name;
        EXPECT_EQ(slide.sourceRect(), r.wantSource) << r.name;
        EXPECT_EQ(slide.destRect(), r.wantDest) << r.name;
    }
}

// With 2 steps, the second Step still moves (offset -50 + 50 = 0) but returns false. A third Step
// neither moves nor changes the rectangles.
TEST(TSlide, StopsAfterItsStepsAndKeepsTheLastRectangles) {
    TSlide slide(-100, 0, 2, 50, 0, {0, 0, 100, 10}, Surface::Old, 100, 10);
    EXPECT_TRUE(slide.Step());
    EXPECT_FALSE(slide.Step());
    EXPECT_TRUE(slide.moved());
    EXPECT_EQ(slide.destRect(), (Rect{0, 0, 100, 10}));
    EXPECT_FALSE(slide.Step());
    EXPECT_FALSE(slide.moved());
    EXPECT_EQ(slide.destRect(), (Rect{0, 0, 100, 10}));
    EXPECT_EQ(slide.picture(), Surface::Old);
}

TEST(TSlide, RegionIsClippedToThePicture) {
    // A region computed as one row above the picture (tiny pictures) must not reach outside.
    TSlide slide(0, 0, 1, 0, 0, {0, -1, 10, 5}, Surface::New, 10, 4);
    slide.Step();
    EXPECT_EQ(slide.sourceRect(), (Rect{0, 0, 10, 4}));
    EXPECT_EQ(slide.destRect(), (Rect{0, 0, 10, 4}));
}

// Traced for "fractional step": the first Step reveals [0, 3) and moves x to 2.5. The second
// reveals from round(2.5) = 2 to round(5.5) = 6, since both round half to even.
TEST(TFold, RevealsTheStripClippedToThePictureThenMoves) {
    struct Row {
        const char* name;
        int x, y, w, h;
        double stepX, stepY;
        Rect first, second;
    };
    const Row rows[] = {
        {"wipe from the left", 0, 0, 4, 60, 4, 0, {0, 0, 4, 60}, {4, 0, 8, 60}},
        {"negative width", 100, 0, -4, 60, -4, 0, {96, 0, 100, 60}, {92, 0, 96, 60}},
        {"half outside", -2, 0, 4, 60, 3, 0, {0, 0, 2, 60}, {1, 0, 5, 60}},
        {"fractional step", 0, 0, 3, 60, 2.5, 0, {0, 0, 3, 60}, {2, 0, 6, 60}},  // 2.5 -> 2, 5.5 -> 6
        {"outside until it arrives", -110, 0, 4, 60, 108, 0, {}, {0, 0, 2, 60}},
        {"height beyond the bottom", 0, 50, 100, 20, 0, 0, {0, 50, 100, 60}, {0, 50, 100, 60}},
        {"on the right edge", 100, 0, 4, 60, -4, 0, {100, 0, 100, 60}, {96, 0, 100, 60}},
    };
    for (const auto& r : rows) {
        TFold fold(r.x, r.y, r.w, r.h, 3, r.stepX, r.stepY, 100, 60);
        fold.Step();
        EXPECT_EQ(fold.revealedRect(), r.first) << r.name;
        EXPECT_EQ(fold.destRect(), r.first) << r.name;
        fold.Step();
        EXPECT_EQ(fold.revealedRect(), r.second) << r.name;
    }
}

// Two steps of 1 leave x at 2. The strip is revealed before each move, so the last one revealed
// starts at x = 1.
TEST(TFold, CountsItsSteps) {
    TFold fold(0, 0, 1, 1, 2, 1, 0, 10, 10);
    EXPECT_TRUE(fold.Step());
    EXPECT_FALSE(fold.Step());
    EXPECT_DOUBLE_EQ(fold.x(), 2);
    EXPECT_FALSE(fold.Step());
    EXPECT_FALSE(fold.moved());
    EXPECT_DOUBLE_EQ(fold.x(), 2);  // no move without a step
    EXPECT_EQ(fold.revealedRect(), (Rect{1, 0, 2, 1}));
}

}  // namespace
