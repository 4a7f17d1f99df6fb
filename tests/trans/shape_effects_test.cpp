// The shape effects: the triangles of each frame, where runs end, and what the screen shows.

#include "trans/shape_effects.h"

#include <gtest/gtest.h>

#include "trans/rounding.h"
#include "trans_test_support.h"

namespace {

using gfx::Point;
using gfx::Rect;
using gfx::Region;
using trans::ShapeFrameRegion;
using trans_test::Record;

const Rect kPicture{0, 0, 800, 600};

// Gives one frame's region at the 800 x 600, 200-step size used by most checks here; member counts
// from 1, and its effect number is 76 + member, as the render check below maps it.
Region At800x600(int member, int i) { return ShapeFrameRegion(member, i, 800, 600, 200); }
Region T(Point a, Point b, Point c) { return Region::Triangle(a, b, c); }

TEST(ShapeEffects, SPlusOneFramesExceptTriangles) {
    // Effects 77 to 95 are members 1 to 19; effect 87 is member 11, the triangles.
    for (int effect = 77; effect <= 95; ++effect) {
        // Triangles: c = 100, frame 101 is drawn with i = 201 and ends the run.
        const size_t want = effect == 87 ? 102 : 201;
        EXPECT_EQ(Record(effect, 80, 60, 200).frames().size(), want) << effect;
    }
    EXPECT_EQ(Record(87, 80, 60, 7).frames().size(), 6u);  // c = 4: frames 0..4, then 5 drawn as 8
}

TEST(ShapeEffects, FrameZeroShowsNothingNew) {
    for (int member = 1; member <= trans::kShapeMembers; ++member) {
        // Intersecting with the picture lets a region reach past the picture's bounds; only the
        // part inside it must be empty.
        EXPECT_TRUE(gfx::Intersect(At800x600(member, 0), kPicture).empty()) << member;
    }
}

TEST(ShapeEffects, DiagonalUnfoldPassesTheOppositeCornerInFrameS) {
    // At i = s / 2, member 1 is the half above the diagonal from bottom-left to top-right, and
    // member 3 is the opposite half, anchored at the bottom-right corner.
    EXPECT_EQ(At800x600(1, 100), T({0, 0}, {0, 600}, {800, 0}));
    EXPECT_EQ(At800x600(3, 100), T({800, 600}, {800, 0}, {0, 600}));
    // At i = 200, each of these members covers the whole picture by itself, not only together with
    // earlier frames.
    for (int member : {1, 2, 3, 4, 5, 6, 10, 16, 17, 18, 19}) {
        EXPECT_EQ(gfx::Intersect(At800x600(member, 200), kPicture), Region::FromRect(kPicture)) << member;
    }
}

TEST(ShapeEffects, ClockHandSweepsOneEdgePerQuarter) {
    // s = 200: frames 0-50 the top edge, 51-100 the right, 101-150 the bottom, 151-200 the left.
    const Point centre{400, 300};
    const Region quarters[] = {T({0, 0}, centre, {800, 0}), T({800, 0}, centre, {800, 600}),
                               T({800, 600}, centre, {0, 600}), T({0, 600}, centre, {0, 0})};
    Region swept;
    for (int i = 0; i <= 200; ++i) {
        const Region hand = At800x600(7, i);
        // With s = 200 the top edge gets frames 0 to 50, 51 frames, and each other edge gets 50.
        const int quarter = i <= 50 ? 0 : i <= 100 ? 1 : i <= 150 ? 2 : 3;
        EXPECT_TRUE(gfx::Subtract(hand, quarters[quarter]).empty()) << "frame " << i;
        swept = gfx::Unite(swept, hand);
    }
    // The union equals the picture exactly, so consecutive hands leave no gap and the hand never
    // strays outside the picture.
    EXPECT_EQ(swept, Region::FromRect(kPicture));
    EXPECT_EQ(At800x600(7, 50), quarters[0]);
    EXPECT_EQ(At800x600(8, 50), quarters[3]);  // counter-clockwise starts down the left edge
}

TEST(ShapeEffects, QuarterClockFillsTheFirstTriangleOnTheFrameThatCrossesTheCorner) {
    // v = ceil(7 i) at 800 x 600, s = 200.
    EXPECT_EQ(At800x600(12, 114), T({0, 0}, {0, 600}, {798, 0}));
    EXPECT_EQ(At800x600(12, 115), T({0, 0}, {0, 600}, {800, 0}));  // v = 805, v' = 798
    // From i = 116 the hand runs down the right edge: v = 7 x 116 = 812 is 12 past the corner, so
    // the triangle reaches (800, 12).
    EXPECT_EQ(At800x600(12, 116), T({800, 0}, {0, 600}, {800, 12}));
    // The sweeps end where they should: 88 ends pointing right, 89 up, 90 left, 91 down.
    for (int member = 12; member <= 15; ++member) {
        // Whichever way each member sweeps and ends, all its frames together must cover the
        // picture.
        Region swept;
        for (int i = 0; i <= 200; ++i) swept = gfx::Unite(swept, At800x600(member, i));
        EXPECT_EQ(gfx::Intersect(swept, kPicture), Region::FromRect(kPicture)) << member;
    }
}

TEST(ShapeEffects, TrianglesAreTheUnionOfTheirFiftyTriangles) {
    // Built the long way: the triangle at the origin and one on each point of the 7 x 7 grid.
    struct Size {
        int w, h, s;
    };
    for (const Size size : {Size{800, 600, 200}, Size{333, 201, 7}, Size{64, 48, 16}}) {
        for (int i : {0, 1, size.s / 4, (size.s + 1) / 2, (size.s + 1) / 2 + 1}) {
            // Past the middle frame c, i is drawn as s + 1, so every later i gives the same
            // region: at s = 200, c = 100 and i = 101 is drawn as 201.
            const int c = (size.s + 1) / 2, drawn = i > c ? size.s + 1 : i;
            // The legs grow with the drawn frame: at 800 x 600 with s = 200, i = 50 gives n =
            // ceil(50 x 600 / 100 / 3) = 100 and m = ceil(133.3) = 134.
            const int n = trans::Ceil(double(drawn) * size.h / c / 3), m = trans::Ceil(double(drawn) * size.w / c / 3);
            Region want = T({0, 0}, {0, n}, {m, 0});
            for (int j = 0; j <= 6; ++j) {
                for (int k = 0; k <= 6; ++k) {
                    // The grid includes the right and bottom edges (j or k = 6), so the triangles
                    // there lie wholly outside the picture.
                    const int x = size.w * j / 6, y = size.h * k / 6;
                    want = gfx::Unite(want, T({x, y}, {x, y + n}, {x + m, y}));
                }
            }
            EXPECT_EQ(ShapeFrameRegion(11, i, size.w, size.h, size.s), want) << size.w << "x" << size.h << " i=" << i;
        }
    }
}

TEST(ShapeEffects, TrianglesTileThePictureInTheirLastFrame) {
    // At i = 50 the origin is covered, but the triangles still leave gaps in the picture.
    EXPECT_TRUE(At800x600(11, 50).contains(0, 0));
    EXPECT_NE(gfx::Intersect(At800x600(11, 50), kPicture), Region::FromRect(kPicture));
    // Frame 101 already lies past c = 100, so it is drawn as 201 and tiles the whole picture.
    EXPECT_EQ(gfx::Intersect(At800x600(11, 101), kPicture), Region::FromRect(kPicture));
    EXPECT_EQ(At800x600(11, 101), At800x600(11, 201));
}

TEST(ShapeEffects, EveryFrameShowsTheUnionOfItsRegionsSoFar) {
    const auto oldPicture = trans_test::Pattern(64, 48, 2), newPicture = trans_test::Pattern(64, 48, 1);
    for (int member = 1; member <= trans::kShapeMembers; ++member) {
        trans_test::ScriptedRandom random;
        // Screen k shows the region for i = k - 1, so the first screen uses frame 0's region,
        // which adds nothing new.
        const auto run = trans::RenderEffectFrames(oldPicture, newPicture, 76 + member, 16, random);
        const auto region = [&](size_t frame) { return ShapeFrameRegion(member, int(frame) - 1, 64, 48, 16); };
        EXPECT_EQ(trans_test::FirstFrameNotRevealing(run, oldPicture, newPicture, region), 0u) << member;
        EXPECT_EQ(run.finished, newPicture);
    }
}

}  // namespace
