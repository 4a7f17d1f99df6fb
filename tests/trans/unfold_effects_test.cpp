// Unfold and line effects 23 to 64, checked through the paints they emit.

#include "trans/unfold_effects.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::PaintCall;
using trans::Surface;
using trans_test::Coverage;
using trans_test::Record;

// An in-place copy of the new picture.
PaintCall Reveal(Rect r) { return {Surface::New, r, r}; }

bool EveryPixelOnce(const std::vector<int>& coverage) {
    return std::all_of(coverage.begin(), coverage.end(), [](int c) { return c == 1; });
}

TEST(UnfoldEffects, UnfoldFromLeftWipesFourColumnsPerFrame) {
    const auto r = Record(23, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 200u);
    EXPECT_EQ(r.frames()[0], (std::vector<PaintCall>{Reveal({0, 0, 4, 600})}));
    EXPECT_EQ(r.frames()[199], (std::vector<PaintCall>{Reveal({796, 0, 800, 600})}));
    EXPECT_TRUE(EveryPixelOnce(Coverage(r, 800, 600)));
}

TEST(UnfoldEffects, UnfoldFromRightTakesOneExtraEmptyFrame) {
    const auto r = Record(24, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 201u);
    EXPECT_EQ(r.frames()[0], (std::vector<PaintCall>{Reveal({796, 0, 800, 600})}));
    EXPECT_EQ(r.frames()[199], (std::vector<PaintCall>{Reveal({0, 0, 4, 600})}));
    EXPECT_TRUE(r.frames()[200].empty());  // the strip has reached x = 0: nothing left to reveal
}

TEST(UnfoldEffects, VerticalLinesFromSidesInterleaveTwoCombs) {
    const auto r = Record(43, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 200u);
    // Two-pixel strips four pixels apart, one comb from each side.
    EXPECT_EQ(r.frames()[0], (std::vector<PaintCall>{Reveal({0, 0, 2, 600}), Reveal({798, 0, 800, 600})}));
    EXPECT_EQ(r.frames()[1], (std::vector<PaintCall>{Reveal({4, 0, 6, 600}), Reveal({794, 0, 796, 600})}));
    EXPECT_TRUE(EveryPixelOnce(Coverage(r, 800, 600)));
}

TEST(UnfoldEffects, DownloadFillsOneQuarterOfEveryCellPerPass) {
    // s = 8 gives m = 2 and strips of q = 100 columns; pass j runs 2j frames, the last two of
    // which are on the picture.
    const auto r = Record(63, 800, 600, 8);
    ASSERT_EQ(r.frames().size(), 8u);
    for (int k = 1; k <= 8; ++k) {
        const int pass = (k - 1) / 2, cell = (k - 1) % 2;
        const int left = pass * 100 + cell * 400;
        EXPECT_EQ(r.frames()[size_t(k - 1)], (std::vector<PaintCall>{Reveal({left, 0, left + 100, 600})}))
            << "frame " << k;
    }
    EXPECT_TRUE(EveryPixelOnce(Coverage(r, 800, 600)));
}

TEST(UnfoldEffects, HorizontalLinesFromLeftRunOddLinesThenEvenLines) {
    const auto r = Record(47, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 400u);
    // 32 lines of ceil(600 / 32) = 19 rows; the odd ones first, the even ones one picture width
    // behind them, the last line clipped at the bottom.
    std::vector<PaintCall> odd, even;
    for (int line = 0; line < 32; ++line) {
        const Rect r4{0, line * 19, 4, std::min(600, line * 19 + 19)};
        (line % 2 == 0 ? odd : even).push_back(Reveal(r4));
    }
    EXPECT_EQ(r.frames()[0], odd);
    EXPECT_TRUE(r.frames()[199].size() == 16u);
    EXPECT_EQ(r.frames()[200], even);
    EXPECT_EQ(even.back().DestRect, (Rect{0, 589, 4, 600}));
    EXPECT_TRUE(EveryPixelOnce(Coverage(r, 800, 600)));
}

}  // namespace
