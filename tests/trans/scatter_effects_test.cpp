// The scatter effects: bands, rectangles or ellipses in the order of a shuffled list.

#include "trans/scatter_effects.h"

#include <gtest/gtest.h>

#include <set>

#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::PaintCall;
using trans::Surface;
using trans_test::Record;

struct ScatterRun {
    trans::RecordingPainter recorder;
    trans_test::ScriptedRandom random;
};

void RunWith(ScatterRun& run, int effect, int w, int h, int steps) {
    auto pictures = trans_test::MakePictures(w, h);
    trans::TransitionFlags flags;
    trans::InstantFrameClock clock;
    trans::RunTransition({effect, 9, steps}, pictures, {flags, clock, run.recorder, run.random});
}

TEST(ScatterEffects, RandomHorizontalLinesShowEveryBandOnceOnePerFrame) {
    // s = 200, H = 600: 200 bands of 3 rows.
    const auto r = Record(96, 800, 600, 200);
    ASSERT_EQ(r.frames().size(), 200u);
    std::set<int> tops;
    for (const auto& frame : r.frames()) {
        ASSERT_EQ(frame.size(), 1u);
        EXPECT_EQ(frame[0].from, Surface::Scratch);
        const Rect band = frame[0].DestRect;
        EXPECT_EQ(band, (Rect{0, band.top, 800, band.top + 3}));
        EXPECT_EQ(band.top % 3, 0);
        tops.insert(band.top);
    }
    EXPECT_EQ(tops.size(), 200u);
}

TEST(ScatterEffects, ShuffleSwapsEachEntryWithARandomOneAndTakesFromTheEnd) {
    // d = 4. With every draw 0: [0 1 2 3] -> k = 1: [1 0 2 3] -> k = 2: [2 0 1 3] -> k = 3:
    // [3 0 1 2]; taken from the end: bands 2, 1, 0, 3.
    for (int effect : {96, 97}) {
        ScatterRun run;
        RunWith(run, effect, 8, 8, 4);
        EXPECT_EQ(run.random.asked, (std::vector<int>{4, 4, 4, 4}));
        const int order[] = {2, 1, 0, 3};
        ASSERT_EQ(run.recorder.frames().size(), 4u);
        for (size_t k = 0; k < 4; ++k) {
            const int e = order[k];
            const Rect want = effect == 96 ? Rect{0, 2 * e, 8, 2 * e + 2} : Rect{2 * e, 0, 2 * e + 2, 8};
            EXPECT_EQ(run.recorder.frames()[k], (std::vector<PaintCall>{{Surface::Scratch, want, want}}))
                << effect << " frame " << k + 1;
        }
    }
}

TEST(ScatterEffects, GridEffectsTakeSeveralPointsPerFrame) {
    struct Row {
        int effect, w, h, steps;
        size_t frames;
    };
    const Row rows[] = {
        {98, 800, 600, 200, 155},  // d = 150: 151^2 points, 148 per frame
        {99, 800, 600, 200, 81},   // d = 75: 76^2 points, 72 per frame
        {100, 800, 600, 200, 121},  // 11^2 points, one per frame, whatever the speed
        {100, 800, 600, 8, 121},
        {100, 800, 600, 4, 64},  // cut by the frame limit s^3
        {98, 40, 12, 8, 16},      // d = 3: 16 points, 1 per frame
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Record(row.effect, row.w, row.h, row.steps).frames().size(), row.frames)
            << row.effect << " s=" << row.steps;
    }
}

TEST(ScatterEffects, RandomRectanglesRevealWholeCellsInTheShuffledOrder) {
    // 40 x 12, s = 8: d = 3, 16 points, one per frame; cells about 13 x 4 (the points on the
    // right and bottom edges have none inside the picture). With every draw 0 each swap moves
    // entry k to the front, so the points come 14, 13, ..., 0 and then 15.
    const auto oldPicture = trans_test::Pattern(40, 12, 2), newPicture = trans_test::Pattern(40, 12, 1);
    trans_test::ScriptedRandom random;
    const auto run = trans::RenderEffectFrames(oldPicture, newPicture, 98, 8, random);
    ASSERT_EQ(run.frames.size(), 16u);
    std::vector<int> list(16);
    for (int k = 0; k < 16; ++k) list[size_t(k)] = k;
    for (size_t k = 0; k < 16; ++k) std::swap(list[k], list[0]);
    const auto cell = [&](size_t frame) {
        const int p = list[16 - frame], x = p % 4, y = p / 4;
        return gfx::Region::FromRect({40 * x / 3, 12 * y / 3, 40 * (x + 1) / 3, 12 * (y + 1) / 3});
    };
    EXPECT_EQ(trans_test::FirstFrameNotRevealing(run, oldPicture, newPicture, cell), 0u);
    EXPECT_EQ(run.frames.back(), newPicture);
}

TEST(ScatterEffects, RandomEllipsesAreTwoCellsWideAroundTheirPoints) {
    // 40 x 16, s = 8: d = min(8, 2) = 2, 9 points, one per frame (n = max(1, 0)).
    const auto oldPicture = trans_test::Pattern(40, 16, 2), newPicture = trans_test::Pattern(40, 16, 1);
    trans_test::ScriptedRandom random({5, 1, 7});
    const auto run = trans::RenderEffectFrames(oldPicture, newPicture, 99, 8, random);
    ASSERT_EQ(run.frames.size(), 9u);
    std::vector<int> list(9);
    for (int k = 0; k < 9; ++k) list[size_t(k)] = k;
    const int draws[] = {5, 1, 7};
    for (size_t k = 0; k < 9; ++k) std::swap(list[k], list[size_t(draws[k % 3] % 9)]);
    const auto ellipse = [&](size_t frame) {
        const int p = list[9 - frame], x = p % 3, y = p / 3;
        return gfx::Region::Ellipse({40 * (x - 1) / 2, 16 * (y - 1) / 2, 40 * (x + 1) / 2, 16 * (y + 1) / 2});
    };
    EXPECT_EQ(trans_test::FirstFrameNotRevealing(run, oldPicture, newPicture, ellipse), 0u);
}

TEST(ScatterEffects, PictureTooLowForTheGridUsesOneCell) {
    // H div 8 = 0 would make every position a division by zero; d = 1 gives 4 points, one per frame.
    const auto oldPicture = trans_test::Pattern(40, 5, 2), newPicture = trans_test::Pattern(40, 5, 1);
    trans_test::ScriptedRandom random;
    const auto run = trans::RenderEffectFrames(oldPicture, newPicture, 99, 8, random);
    EXPECT_EQ(run.frames.size(), 4u);
    EXPECT_EQ(run.finished, newPicture);
}

}  // namespace
