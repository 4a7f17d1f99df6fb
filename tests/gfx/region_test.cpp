/*
 * Checks that Region builds the right pixel sets for each shape and combines them correctly. Small
 * shapes are drawn as rows of text by Art and compared with hand-checked pictures. Ellipses and
 * rounded corners are checked pixel by pixel against an integer model of the ellipse. Seeded
 * random unions, intersections, differences and exclusive ors are compared with boolean logic on
 * contains, and equality checks show that one set built in different ways gives equal regions.
 * Degenerate, empty and huge inputs are covered, with huge ones held inside the kRegionLimit
 * window. The last test checks that FillRegion and CopyRegion write only pixels that are in the
 * region, the bitmap and the clip.
 */
#include "gfx/region.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

namespace gfx {
namespace {

// The region inside a box as rows of '#' (in) and '.' (out).
std::vector<std::string> Art(const Region& r, const Rect& box) {
    // One string per row of the box, top row first; each character tests the pixel at its own
    // coordinates, so a box may start anywhere, including at negative positions.
    std::vector<std::string> rows;
    for (int y = box.top; y < box.bottom; ++y) {
        std::string row;
        for (int x = box.left; x < box.right; ++x) row += r.contains(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

using Art_t = std::vector<std::string>;

struct ArtCase {
    const char* what;
    Region region;
    Rect box;
    Art_t expected;
};

TEST(RegionShapes, HandCheckedSmallShapes) {
    // The square is traced twice, so its inside has winding number 2; the picture shows that a
    // nonzero winding counts as inside.
    const Point star2[] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
    // The inner square runs the other way round from the outer one, so their windings cancel
    // inside it; the joining edge from (0, 0) to (2, 2) is traced there and back and adds nothing.
    const Point withHole[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}};
    const ArtCase cases[] = {
        // Centres below the diagonal x + y = 4; (3, 0) and (0, 3) lie on it, a right edge.
        {"4x4 triangle", Region::Triangle({0, 0}, {0, 4}, {4, 0}), {0, 0, 5, 5},
         {"###..", "##...", "#....", ".....", "....."}},
        {"same triangle clockwise", Region::Triangle({0, 0}, {4, 0}, {0, 4}), {0, 0, 5, 5},
         {"###..", "##...", "#....", ".....", "....."}},
        // The far corner triangle: centres on the diagonal are on its left edge, so included.
        {"opposite triangle", Region::Triangle({4, 0}, {4, 4}, {0, 4}), {0, 0, 5, 5},
         {"...#.", "..##.", ".###.", "####.", "....."}},
        {"4x4 ellipse", Region::Ellipse({0, 0, 4, 4}), {0, 0, 5, 5}, {".##..", "####.", "####.", ".##..", "....."}},
        {"5x3 ellipse", Region::Ellipse({0, 0, 5, 3}), {0, 0, 6, 4}, {".###..", "#####.", ".###..", "......"}},
        {"1x1 ellipse", Region::Ellipse({2, 2, 3, 3}), {1, 1, 4, 4}, {"...", ".#.", "..."}},
        {"rounded rectangle", Region::RoundRect({0, 0, 8, 6}, 4, 4), {0, 0, 9, 7},
         {".######..", "########.", "########.", "########.", "########.", ".######..", "........."}},
        {"winding twice is still inside", Region::Polygon(star2), {0, 0, 5, 5},
         {"####.", "####.", "####.", "####.", "....."}},
        {"reversed inner loop leaves a hole", Region::Polygon(withHole), {0, 0, 6, 6},
         {"######", "######", "##..##", "##..##", "######", "######"}},
        {"inverted rectangle is normalised", Region::FromRect({3, 2, 1, 0}), {0, 0, 4, 3}, {".##.", ".##.", "...."}},
    };
    // The case's description names which picture differed.
    for (const ArtCase& c : cases) EXPECT_EQ(Art(c.region, c.box), c.expected) << c.what;
}

TEST(RegionShapes, RectangleAsPolygonEqualsRectangle) {
    // The rectangles include negative coordinates, a one-pixel square and a long flat strip.
    const Rect rects[] = {{0, 0, 4, 4}, {-7, 3, 5, 9}, {10, -20, 11, -19}, {-3, -3, 300, 2}};
    for (const Rect& r : rects) {
        const Point corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
        const Region asPolygon = Region::Polygon(corners);
        EXPECT_EQ(asPolygon, Region::FromRect(r));
        EXPECT_EQ(asPolygon.bounds(), r);
        EXPECT_EQ(asPolygon.area(), int64_t(r.width()) * r.height());
        // Two triangles sharing the diagonal tile the rectangle without gap or overlap.
        const Region upper = Region::Triangle(corners[0], corners[1], corners[2]);
        const Region lower = Region::Triangle(corners[0], corners[2], corners[3]);
        EXPECT_TRUE(Intersect(upper, lower).empty());
        // A pixel whose centre lies on the shared diagonal has to go to exactly one triangle for
        // both the empty intersection and the exact union to hold.
        EXPECT_EQ(Unite(upper, lower), Region::FromRect(r));
    }
}

// Per-pixel model of the ellipse inscribed in (0, 0, w, h): centre inside or on it.
bool InEllipse(int x, int y, int w, int h) {
    // Doubling the coordinates puts the pixel centre x + 0.5 and the ellipse centre w / 2 on
    // integers. Multiplying (ex / w)² + (ey / h)² ≤ 1 by w²h² then keeps everything integer. For w
    // = h = 4, pixel (0, 0) gives 144 + 144 = 288 > 256 and is outside, while (1, 0) gives 16 +
    // 144 = 160 and is inside, as in the 4x4 picture.
    const int64_t ex = 2 * x + 1 - w, ey = 2 * y + 1 - h;
    return ex * ex * h * h + ey * ey * w * w <= int64_t(w) * w * h * h;
}

TEST(RegionShapes, EllipsesMatchPerPixelModelAndAreSymmetric) {
    for (int w = 1; w <= 24; ++w) {
        for (int h = 1; h <= 24; ++h) {
            // The box is shifted to (5, −3) to test a non-zero origin with a negative top. Corners
            // of 1000 x 1000, far larger than the box, must give the same region as the ellipse.
            const Region e = Region::Ellipse({5, -3, 5 + w, -3 + h});
            EXPECT_EQ(Region::RoundRect({5, -3, 5 + w, -3 + h}, 1000, 1000), e);
            // The range starts one pixel before the box and ends one pixel past it, so the ring
            // just outside the box must be empty.
            for (int y = -1; y <= h; ++y) {
                for (int x = -1; x <= w; ++x) {
                    const bool inside = x >= 0 && y >= 0 && x < w && y < h && InEllipse(x, y, w, h);
                    ASSERT_EQ(e.contains(5 + x, -3 + y), inside) << w << "x" << h << " at " << x << "," << y;
                    // These two checks require left–right and top–bottom mirror symmetry at every
                    // pixel.
                    ASSERT_EQ(e.contains(5 + x, -3 + y), e.contains(5 + w - 1 - x, -3 + y));
                    ASSERT_EQ(e.contains(5 + x, -3 + y), e.contains(5 + x, -3 + h - 1 - y));
                }
            }
        }
    }
}

TEST(RegionShapes, RoundedRectangleCornersAreTheEllipseQuarters) {
    // Each corner of a rounded rectangle is the matching quarter of the corner-sized ellipse; the
    // rest is the full rectangle.
    for (const auto& [cw, ch] : {std::pair{6, 4}, std::pair{5, 7}, std::pair{2, 9}, std::pair{9, 2}}) {
        const Rect box{0, 0, 20, 15};
        const Region rr = Region::RoundRect(box, cw, ch);
        const Region corner = Region::Ellipse({0, 0, cw, ch});
        for (int y = 0; y < 15; ++y) {
            for (int x = 0; x < 20; ++x) {
                // Map (x, y) into the corner ellipse's box when it lies in a corner area.
                const int qx = x < cw / 2 ? x : x >= 20 - cw / 2 ? cw - (20 - x) : -1;
                const int qy = y < ch / 2 ? y : y >= 15 - ch / 2 ? ch - (15 - y) : -1;
                const bool expected = (qx < 0 || qy < 0) ? true : corner.contains(qx, qy);
                ASSERT_EQ(rr.contains(x, y), expected) << cw << "x" << ch << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(rr.bounds(), box);
    }
    // A zero corner width and 1 x 1 corners both give the plain rectangle, since a 1 x 1 ellipse
    // is one whole pixel.
    EXPECT_EQ(Region::RoundRect({1, 2, 9, 7}, 0, 5), Region::FromRect({1, 2, 9, 7}));
    EXPECT_EQ(Region::RoundRect({1, 2, 9, 7}, 1, 1), Region::FromRect({1, 2, 9, 7}));
}

Region RandomShape(std::mt19937& rng) {
    // Coordinates span −6 to 30, so rectangles and ellipses may come out inverted or empty and
    // triangles flat, and such shapes enter the random rounds too.
    std::uniform_int_distribution<int> c(-6, 30);
    switch (rng() % 4) {
        case 0: return Region::FromRect({c(rng), c(rng), c(rng), c(rng)});
        case 1: return Region::Ellipse({c(rng), c(rng), c(rng), c(rng)});
        case 2: return Region::RoundRect({c(rng), c(rng), c(rng), c(rng)}, c(rng), c(rng));
        default: return Region::Triangle({c(rng), c(rng)}, {c(rng), c(rng)}, {c(rng), c(rng)});
    }
}

TEST(RegionAlgebra, CombinationsMatchPerPixelLogic) {
    // The fixed seed makes every round repeatable, and each message names its round.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 300; ++round) {
        // Unions of several shapes give multi-span rows and bands to combine.
        Region a = RandomShape(rng), b = RandomShape(rng);
        // Every third round a is a union and every fifth round b is an exclusive or, giving rows
        // with several spans.
        if (round % 3 == 0) a = Unite(a, RandomShape(rng));
        if (round % 5 == 0) b = Xor(b, RandomShape(rng));
        const Region aBefore = a, bBefore = b;
        const Region u = Unite(a, b), i = Intersect(a, b), x = Xor(a, b), d = Subtract(a, b);
        // The combinations must leave their operands unchanged.
        EXPECT_EQ(a, aBefore);
        EXPECT_EQ(b, bBefore);
        // The sampled square runs from −8 to 32, which is two pixels past the −6 to 30 span of the
        // random coordinates.
        for (int py = -8; py < 33; ++py) {
            for (int px = -8; px < 33; ++px) {
                const bool ia = a.contains(px, py), ib = b.contains(px, py);
                ASSERT_EQ(u.contains(px, py), ia || ib) << "round " << round;
                ASSERT_EQ(i.contains(px, py), ia && ib) << "round " << round;
                ASSERT_EQ(x.contains(px, py), ia != ib) << "round " << round;
                ASSERT_EQ(d.contains(px, py), ia && !ib) << "round " << round;
            }
        }
        // Inclusion and exclusion: the union's area is the sum of the areas minus the shared part.
        EXPECT_EQ(u.area(), a.area() + b.area() - i.area());
        EXPECT_EQ(x, Subtract(u, i));
        EXPECT_EQ(Unite(a, b), Unite(b, a));
        // This requires equal regions, not just equal pixels, so the intersection must come back
        // in the same form as a.
        EXPECT_EQ(Intersect(u, a), a);
    }
}

TEST(RegionAlgebra, SameSetBuiltTwoWaysIsEqual) {
    const Region whole = Region::FromRect({0, 0, 10, 6});
    const Region halves = Unite(Region::FromRect({0, 0, 4, 6}), Region::FromRect({4, 0, 10, 6}));
    const Region stacked = Unite(Region::FromRect({0, 3, 10, 6}), Region::FromRect({0, 0, 10, 3}));
    EXPECT_EQ(halves, whole);
    EXPECT_EQ(stacked, whole);
    // The two halves merge into one band, so the result is stored just as the single rectangle is.
    EXPECT_EQ(halves.bands().size(), 1u);
    EXPECT_EQ(Xor(whole, Region::FromRect({0, 0, 10, 3})), Region::FromRect({0, 3, 10, 6}));
    EXPECT_EQ(Intersect(Region::Ellipse({0, 0, 40, 30}), Rect{0, 0, 20, 30}),
              Subtract(Region::Ellipse({0, 0, 40, 30}), Region::FromRect({20, 0, 40, 30})));
    EXPECT_EQ(Region::Ellipse({2, 3, 12, 9}).offset(-2, -3), Region::Ellipse({0, 0, 10, 6}));
}

TEST(RegionAlgebra, EmptyAndDegenerateInputs) {
    const Region none;
    const Region box = Region::FromRect({1, 1, 5, 5});
    const Point line[] = {{0, 0}, {5, 5}, {10, 10}};
    const Point two[] = {{0, 0}, {5, 9}};
    // The degenerate shapes are zero-width or zero-height rectangles, ellipses and rounded
    // rectangles; a triangle with three equal points or all points on x = 0; collinear polygons;
    // and the empty polygon.
    const Region degenerate[] = {
        Region::FromRect({3, 3, 3, 9}),   Region::FromRect({0, 4, 9, 4}),     Region::Ellipse({2, 2, 2, 8}),
        Region::RoundRect({0, 0, 0, 0}, 4, 4), Region::Triangle({1, 1}, {1, 1}, {1, 1}), Region::Polygon(line),
        Region::Polygon(two),             Region::Polygon({}),                Region::Triangle({0, 0}, {0, 9}, {0, 4}),
    };
    for (const Region& d : degenerate) {
        EXPECT_TRUE(d.empty());
        EXPECT_EQ(d.area(), 0);
        // An empty region reports Rect{} whatever shape or place it came from.
        EXPECT_EQ(d.bounds(), Rect{});
    }
    EXPECT_EQ(Unite(none, box), box);
    EXPECT_EQ(Unite(box, none), box);
    EXPECT_TRUE(Intersect(none, box).empty());
    EXPECT_EQ(Xor(box, none), box);
    EXPECT_TRUE(Xor(box, box).empty());
    EXPECT_TRUE(Subtract(box, box).empty());
    // Right and bottom edges are exclusive: box covers columns 1 to 4 and the other rectangle
    // starts at column 5.
    EXPECT_TRUE(Intersect(box, Region::FromRect({5, 1, 9, 5})).empty());  // touching edges share no pixel
    EXPECT_TRUE(Intersect(box, Rect{}).empty());
    EXPECT_FALSE(none.contains(0, 0));
}

TEST(RegionAlgebra, HugeCoordinatesStayInsideTheWindow) {
    // Coordinates at the int limits must not overflow; the shapes end up clamped to the window.
    const Rect huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    const Region shapes[] = {
        Region::FromRect(huge),
        Region::Ellipse(huge),
        Region::RoundRect(huge, INT_MAX, INT_MIN),
        Region::Triangle({INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}),
        Region::Ellipse({-3 * kRegionLimit, -10, 3 * kRegionLimit, 10}),
    };
    const Rect window{-kRegionLimit, -kRegionLimit, kRegionLimit, kRegionLimit};
    for (const Region& r : shapes) {
        EXPECT_FALSE(r.empty());
        EXPECT_EQ(Intersect(r.bounds(), window), r.bounds());
        EXPECT_TRUE(r.contains(0, 0));
    }
    EXPECT_EQ(Region::FromRect(huge).bounds(), window);
    // The huge ellipse is flat along the top of the window, whose row is far from its rim.
    EXPECT_TRUE(Region::Ellipse(huge).contains(-kRegionLimit, 0));
    // Offsetting by the int limits moves the small square wholly outside the window, so it becomes
    // empty.
    EXPECT_TRUE(Region::FromRect({0, 0, 5, 5}).offset(INT_MAX, INT_MIN).empty());
}

TEST(RegionShapes, LongTriangleFromTheTransitions) {
    // Frame 100 of a diagonal unfold on 800 x 600 at 200 steps.
    const Region t = Region::Triangle({0, 0}, {0, 600}, {800, 0});
    // The edge runs x / 800 + y / 600 = 1. On row 0 (centre y = 0.5), x must be below 799.33, so
    // pixel 798 (centre 798.5) is in and pixel 799 is out, which gives right 799. On row 599 the
    // limit is 0.67, so only pixel 0 remains.
    EXPECT_EQ(t.bounds(), (Rect{0, 0, 799, 600}));
    EXPECT_TRUE(t.contains(798, 0));
    EXPECT_FALSE(t.contains(799, 0));
    EXPECT_TRUE(t.contains(0, 599));
    EXPECT_FALSE(t.contains(1, 599));
    // Its mirror image fills exactly the rest of the picture.
    const Region rest = Region::Triangle({800, 0}, {800, 600}, {0, 600});
    EXPECT_EQ(Unite(t, rest), Region::FromRect({0, 0, 800, 600}));
    EXPECT_TRUE(Intersect(t, rest).empty());
}

TEST(RegionPaint, FillAndCopyTouchOnlyRegionPixelsInsideTheBitmap) {
    // The ellipse starts left of and above the bitmap and the triangle reaches past its right and
    // bottom edges, so both bitmap edges clip the shape.
    const Region shape = Unite(Region::Ellipse({-4, -2, 9, 8}), Region::Triangle({3, 9}, {14, 3}, {14, 12}));
    Bitmap32 src(12, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) src.at(x, y) = MakePixel(255, uint8_t(x), uint8_t(y), 7);
    // Different starting fills make any unwritten pixel show: 0 under the fill and 0x12345678
    // under the copy.
    Bitmap32 filled(12, 10, 0x00000000);
    Bitmap32 copied(12, 10, 0x12345678);
    FillRegion(filled, shape, 0xFFABCDEF);
    CopyRegion(copied, src, shape);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool in = shape.contains(x, y);
            EXPECT_EQ(filled.at(x, y), in ? 0xFFABCDEFu : 0u) << x << "," << y;
            EXPECT_EQ(copied.at(x, y), in ? src.at(x, y) : 0x12345678u) << x << "," << y;
        }
    }
    // A source smaller than the destination limits the copy.
    Bitmap32 small(3, 3, 0xFF00FF00);
    Bitmap32 target(6, 6, 0);
    // The 3 x 3 source covers only columns and rows 0 to 2, so (3, 2) keeps its 0.
    CopyRegion(target, small, Region::FromRect({0, 0, 6, 6}));
    EXPECT_EQ(target.at(2, 2), 0xFF00FF00u);
    EXPECT_EQ(target.at(3, 2), 0u);

    // Onto rows held elsewhere, one band of a clip at a time (a frame drawn on two threads): the
    // bands together give the whole copy, and nothing outside the clip is written.
    const Rect clip{2, 1, 11, 9};
    std::vector<Pixel> rows(12 * 10, 0x12345678);
    // The clip is split at row 4 into two calls on a raw 12 x 10 buffer. Row 0, row 9 and columns
    // 0, 1 and 11 lie outside it and must keep 0x12345678.
    CopyRegion(rows.data(), 12, 10, src, shape, {clip.left, clip.top, clip.right, 4});
    CopyRegion(rows.data(), 12, 10, src, shape, {clip.left, 4, clip.right, clip.bottom});
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool in = shape.contains(x, y) && clip.contains(x, y);
            EXPECT_EQ(rows[size_t(y) * 12 + size_t(x)], in ? src.at(x, y) : 0x12345678u) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace gfx
