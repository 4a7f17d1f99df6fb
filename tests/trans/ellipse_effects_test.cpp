// The ellipse effects: regions of each frame, where runs end, and what the screen shows.

#include "trans/ellipse_effects.h"

#include <gtest/gtest.h>

#include "trans_test_support.h"

namespace {

using gfx::Rect;
using gfx::Region;
using trans::EllipseFrameRegion;
using trans_test::Record;

const Region kPicture800x600 = Region::FromRect({0, 0, 800, 600});

TEST(EllipseEffects, RunsEndAfterTheFramePastTheirLimit) {
    struct Row {
        int effect, steps;
        size_t frames;
    };
    const Row rows[] = {
        {71, 200, 135}, {72, 200, 135},  // i > 133.3 first at 134
        {73, 200, 302}, {74, 200, 302}, {75, 200, 302}, {76, 200, 302},  // i > 300 first at 301
        {71, 3, 4},   // i > 2 first at 3: the limit itself is not past it
        {73, 4, 8},   // i > 6 first at 7
        {72, 7, 6},   // i > 4.67 first at 5
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Record(row.effect, 80, 60, row.steps).frames().size(), row.frames)
            << row.effect << " s=" << row.steps;
    }
}

TEST(EllipseEffects, FrameZeroShowsNothingNew) {
    for (int member = 1; member <= trans::kEllipseMembers; ++member) {
        EXPECT_TRUE(gfx::Intersect(EllipseFrameRegion(member, 0, 800, 600, 200), kPicture800x600).empty()) << member;
    }
}

TEST(EllipseEffects, EllipseOutIsAnEllipseWhileSmallerThanItsCorners) {
    // 800 x 600, s = 200: cW = 4, cH = 3; frame 50 spans (200, 150, 600, 450). Its corners are the
    // picture's size, larger than the box, so the rounded rectangle is the inscribed ellipse.
    EXPECT_EQ(EllipseFrameRegion(1, 50, 800, 600, 200), Region::Ellipse({200, 150, 600, 450}));
    // Beyond the corner size the sides are straight: frame 120 spans (-80, -60, 880, 660).
    const Region big = EllipseFrameRegion(1, 120, 800, 600, 200);
    EXPECT_TRUE(big.contains(400, 0) && big.contains(0, 300) && big.contains(799, 300));
    EXPECT_FALSE(big.contains(0, 0));
    // By frame 134 it covers the picture.
    EXPECT_EQ(EllipseFrameRegion(1, 134, 800, 600, 200), kPicture800x600);
}

TEST(EllipseEffects, EllipseInIsThePictureOutsideAShrinkingEllipse) {
    // Frame 83: l = round(133.33 - 83) = 50, the ellipse (200, 150, 600, 450).
    EXPECT_EQ(gfx::Intersect(EllipseFrameRegion(2, 83, 800, 600, 200), Rect{0, 0, 800, 600}),
              gfx::Subtract(kPicture800x600, Region::Ellipse({200, 150, 600, 450})));
    // l = 0 leaves no ellipse.
    EXPECT_EQ(gfx::Intersect(EllipseFrameRegion(2, 133, 800, 600, 200), Rect{0, 0, 800, 600}), kPicture800x600);
}

TEST(EllipseEffects, EdgeEllipsesBulgeInThenStraighten) {
    // From the left, frame 50: the right half of an ellipse 400 wide reaching x = 200.
    const Region left = EllipseFrameRegion(3, 50, 800, 600, 200);
    EXPECT_EQ(left.bounds(), (Rect{0, 0, 200, 600}));
    EXPECT_TRUE(left.contains(199, 300));
    EXPECT_FALSE(left.contains(199, 0));
    // Past the picture (i cW > W) the corner arcs shrink from 0.9 s on; at 1.4 s they are gone.
    const Region crossed = EllipseFrameRegion(3, 201, 800, 600, 200);
    EXPECT_FALSE(crossed.contains(799, 0));
    EXPECT_EQ(EllipseFrameRegion(3, 280, 800, 600, 200), kPicture800x600);
    // The other edges mirror it.
    EXPECT_EQ(EllipseFrameRegion(4, 50, 800, 600, 200).bounds(), (Rect{600, 0, 800, 600}));
    EXPECT_EQ(EllipseFrameRegion(5, 50, 800, 600, 200).bounds(), (Rect{0, 0, 800, 200}));  // cHp = ceil(601/200) = 4
    EXPECT_EQ(EllipseFrameRegion(6, 50, 800, 600, 200).bounds(), (Rect{0, 450, 800, 600}));
}

TEST(EllipseEffects, EveryFrameShowsTheUnionOfItsRegionsSoFar) {
    const auto oldPicture = trans_test::Pattern(64, 48, 2), newPicture = trans_test::Pattern(64, 48, 1);
    for (int member = 1; member <= trans::kEllipseMembers; ++member) {
        trans_test::ScriptedRandom random;
        const auto run = trans::RenderEffectFrames(oldPicture, newPicture, 70 + member, 16, random);
        const auto region = [&](size_t frame) { return EllipseFrameRegion(member, int(frame) - 1, 64, 48, 16); };
        EXPECT_EQ(trans_test::FirstFrameNotRevealing(run, oldPicture, newPicture, region), 0u) << member;
        EXPECT_EQ(run.finished, newPicture);
    }
}

}  // namespace
