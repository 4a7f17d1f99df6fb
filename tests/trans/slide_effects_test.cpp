// Slide effects 1 to 22, checked through the paints they emit at 800 x 600 with 200 steps.

#include "trans/slide_effects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::PaintCall;
using trans::Surface;
using trans_test::PaintsInto;
using trans_test::Record;

constexpr Rect kWhole{0, 0, 800, 600};

TEST(SlideEffects, SlideFromLeftMovesFourPixelsPerFrame) {
    const auto r = Record(5, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 200u);
    EXPECT_EQ(r.frames()[0], (std::vector<PaintCall>{{Surface::New, {796, 0, 800, 600}, {0, 0, 4, 600}}}));
    for (int k = 1; k <= 200; ++k) {
        const std::vector<PaintCall> want{{Surface::New, {800 - 4 * k, 0, 800, 600}, {0, 0, 4 * k, 600}}};
        ASSERT_EQ(r.frames()[size_t(k - 1)], want) << "frame " << k;
    }
    EXPECT_EQ(r.frames().back(), (std::vector<PaintCall>{{Surface::New, kWhole, kWhole}}));
    EXPECT_EQ(r.trailing(), (std::vector<PaintCall>{{Surface::New, kWhole, kWhole}}));  // the final paint
}

TEST(SlideEffects, FallingColumnsArriveOneAfterAnother) {
    const auto r = Record(14, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 650u);  // column 10: 200 + 9 * 50 steps
    const Rect column1{0, 0, 80, 600}, column10{720, 0, 800, 600};

    // Column 1 moves 3 rows per frame for 200 frames and then is left alone.
    EXPECT_EQ(PaintsInto(r, 1, column1), (std::vector<PaintCall>{{Surface::New, {0, 597, 80, 600}, {0, 0, 80, 3}}}));
    EXPECT_EQ(PaintsInto(r, 200, column1), (std::vector<PaintCall>{{Surface::New, column1, column1}}));
    for (size_t k = 201; k <= 650; ++k) ASSERT_TRUE(PaintsInto(r, k, column1).empty()) << "frame " << k;

    // Column 10 starts 1950 rows up: nothing of it shows before frame 451.
    for (size_t k = 1; k <= 450; ++k) ASSERT_TRUE(PaintsInto(r, k, column10).empty()) << "frame " << k;
    EXPECT_EQ(PaintsInto(r, 451, column10),
              (std::vector<PaintCall>{{Surface::New, {720, 597, 800, 600}, {720, 0, 800, 3}}}));
    EXPECT_EQ(PaintsInto(r, 650, column10), (std::vector<PaintCall>{{Surface::New, column10, column10}}));
}

TEST(SlideEffects, DoorOpenStripsRunUnequalLengths) {
    const auto r = Record(10, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 201u);
    // Frame 1: both old halves in place, both strips of the new picture on the middle.
    EXPECT_EQ(r.frames()[0], (std::vector<PaintCall>{{Surface::Old, {0, 0, 400, 600}, {0, 0, 400, 600}},
                                                     {Surface::Old, {400, 0, 800, 600}, {400, 0, 800, 600}},
                                                     {Surface::New, {399, 0, 401, 600}, {399, 0, 401, 600}},
                                                     {Surface::New, {399, 0, 401, 600}, {399, 0, 401, 600}}}));
    // Frame 200: the old halves stop one half-step short of the edges; the strip started at
    // W div 2 - 1 takes its last step.
    EXPECT_EQ(r.frames()[199], (std::vector<PaintCall>{{Surface::Old, {398, 0, 400, 600}, {0, 0, 2, 600}},
                                                       {Surface::Old, {400, 0, 402, 600}, {798, 0, 800, 600}},
                                                       {Surface::New, {797, 0, 799, 600}, {797, 0, 799, 600}},
                                                       {Surface::New, {1, 0, 3, 600}, {1, 0, 3, 600}}}));
    // Frame 201 belongs to the strip started at W div 2 + 1 alone.
    EXPECT_EQ(r.frames()[200], (std::vector<PaintCall>{{Surface::New, {0, 0, 1, 600}, {0, 0, 1, 600}}}));
}

TEST(SlideEffects, UpAndBottomColumnsOverlapByOneRow) {
    const auto r = Record(20, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 650u);
    const Rect lower10{720, 59, 800, 600}, upper10{720, 0, 800, 60};
    // The lower part of column 10 (the first lower part) rises from below and is in place after
    // 200 frames; the upper part falls in last.
    const PaintCall lowerInPlace{Surface::New, lower10, lower10};
    const auto& frame200 = r.frames()[199];
    EXPECT_NE(std::find(frame200.begin(), frame200.end(), lowerInPlace), frame200.end());
    // It starts one picture height below its top edge, so it is first seen in frame 20.
    for (size_t k = 1; k < 20; ++k) ASSERT_TRUE(PaintsInto(r, k, {720, 0, 800, 600}).empty()) << "frame " << k;
    EXPECT_EQ(PaintsInto(r, 20, {720, 0, 800, 600}),
              (std::vector<PaintCall>{{Surface::New, {720, 59, 800, 60}, {720, 599, 800, 600}}}));
    // The last frame: the upper part of column 10 and the one-row lower part of column 1.
    EXPECT_EQ(r.frames()[649], (std::vector<PaintCall>{{Surface::New, upper10, upper10},
                                                       {Surface::New, {0, 599, 80, 600}, {0, 599, 80, 600}}}));
}

}  // namespace
