#include "gfx/stretch.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "gfx/draw.h"
#include "pixel_test_util.h"

namespace gfx {
namespace {

Bitmap32 Row(std::initializer_list<uint8_t> values) {
    Bitmap32 b(int(values.size()), 1);
    int x = 0;
    for (uint8_t v : values) b.at(x++, 0) = MakePixel(255, v, v, v);
    return b;
}

std::vector<int> Blues(const Bitmap32& b, int y = 0) {
    std::vector<int> v;
    for (int x = 0; x < b.width(); ++x) v.push_back(BlueOf(b.at(x, y)));
    return v;
}

TEST(Stretch, EqualSizesCopyExactly) {
    const Bitmap32 src = test::SeededBitmap(7, 20, 15);
    for (Filter f : {Filter::Linear, Filter::Nearest}) {
        Bitmap32 dst(30, 30, 0);
        Stretch(dst, {5, 6, 17, 16}, src, {3, 2, 15, 12}, {f});
        Bitmap32 expected(30, 30, 0);
        Copy(expected, 5, 6, src, {3, 2, 15, 12});
        EXPECT_EQ(dst, expected);
    }
}

TEST(Stretch, LinearWeightsAtPixelCentres) {
    // Samples at -0.25, 0.25, 0.75, 1.25: edge, 64/255, 191/255, edge.
    Bitmap32 dst(4, 1);
    Stretch(dst, dst.bounds(), Row({0, 255}), {0, 0, 2, 1});
    EXPECT_EQ(Blues(dst), (std::vector<int>{0, 64, 191, 255}));
    EXPECT_EQ(AlphaOf(dst.at(1, 0)), 255);

    // A 2x2 source enlarged to 4x4 mixes in both directions: the centre sample weighs each
    // corner by 3/4 x 3/4 ... 1/4 x 1/4 (each pass rounded).
    Bitmap32 square(2, 2);
    square.at(0, 0) = MakePixel(255, 0, 0, 0);
    square.at(1, 0) = MakePixel(255, 0, 0, 100);
    square.at(0, 1) = MakePixel(255, 0, 0, 200);
    square.at(1, 1) = MakePixel(255, 0, 0, 40);
    Bitmap32 big(4, 4);
    Stretch(big, big.bounds(), square, square.bounds());
    // Vertical first at row 1 (w = 64): columns div255(0 x 191 + 200 x 64) = 50 and
    // div255(100 x 191 + 40 x 64) = 85; then across at column 1: div255(50 x 191 + 85 x 64) = 59.
    EXPECT_EQ(BlueOf(big.at(1, 1)), 59);
    EXPECT_EQ(BlueOf(big.at(0, 0)), 0);
    EXPECT_EQ(BlueOf(big.at(3, 3)), 40);
    EXPECT_EQ(BlueOf(big.at(3, 0)), 100);
}

TEST(Stretch, NearestTakesThePixelUnderTheCentre) {
    const Bitmap32 three = Row({10, 20, 30});
    Bitmap32 seven(7, 1);
    Stretch(seven, seven.bounds(), three, three.bounds(), {Filter::Nearest});
    EXPECT_EQ(Blues(seven), (std::vector<int>{10, 10, 20, 20, 20, 30, 30}));

    const Bitmap32 source = Row({0, 1, 2, 3, 4, 5, 6});
    Bitmap32 small(3, 1);
    Stretch(small, small.bounds(), source, source.bounds(), {Filter::Nearest});
    EXPECT_EQ(Blues(small), (std::vector<int>{1, 3, 5}));

    // One row stretched down a tall rectangle, as the line drops do.
    const Bitmap32 line = test::SeededBitmap(8, 40, 1);
    Bitmap32 tall(40, 50);
    Stretch(tall, {0, 0, 40, 50}, line, line.bounds(), {Filter::Nearest});
    for (int y = 0; y < 50; ++y) ASSERT_EQ(Blues(tall, y), Blues(line));
}

TEST(Stretch, StrongReductionsAverageEverySourcePixel) {
    // 7 -> 2 covers 3.5 source pixels each: (10 + 20 + 30 + 40 / 2) / 3.5 = 22.9 and
    // (40 / 2 + 50 + 60 + 70) / 3.5 = 57.1.
    Bitmap32 two(2, 1);
    Stretch(two, two.bounds(), Row({10, 20, 30, 40, 50, 60, 70}), {0, 0, 7, 1});
    EXPECT_EQ(Blues(two), (std::vector<int>{23, 57}));

    // One-pixel stripes reduced 10 times must come out an even grey in every row and column,
    // not a pattern of dropped lines.
    for (bool horizontalStripes : {true, false}) {
        Bitmap32 stripes(300, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                const bool white = ((horizontalStripes ? y : x) % 2) == 0;
                stripes.at(x, y) = white ? 0xFFFFFFFFu : 0xFF000000u;
            }
        Bitmap32 small(30, 30);
        Stretch(small, small.bounds(), stripes, stripes.bounds());
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x) {
                ASSERT_GE(BlueOf(small.at(x, y)), 127) << x << "," << y;
                ASSERT_LE(BlueOf(small.at(x, y)), 128) << x << "," << y;
            }
    }

    // A single bright row leaves its trace in exactly the output row that covers it.
    Bitmap32 column(1, 1000, 0xFF000000);
    for (int bright = 0; bright < 1000; bright += 37) {
        column.at(0, bright) = 0xFFFFFFFF;
        Bitmap32 out(1, 100);
        Stretch(out, out.bounds(), column, column.bounds());
        // 255 / 10, with the covered fraction in 1/65536 rounded either way.
        for (int y = 0; y < 100; ++y) {
            if (y == bright / 10) {
                ASSERT_NEAR(BlueOf(out.at(0, y)), 25.5, 0.5) << bright;
            } else {
                ASSERT_EQ(BlueOf(out.at(0, y)), 0) << bright;
            }
        }
        column.at(0, bright) = 0xFF000000;
    }
}

struct ClipCase {
    const char* what;
    Rect srcRect;
    Rect dstRect;
};

const ClipCase kClipCases[] = {
    {"enlarged past every edge", {2, 1, 30, 20}, {-17, -9, 60, 41}},
    {"reduced a little, off the left", {0, 0, 37, 29}, {-9, 3, 21, 26}},
    {"reduced a lot (box), off the bottom right", {0, 0, 37, 29}, {10, 8, 24, 19}},
    {"box one way, linear the other", {0, 0, 37, 29}, {-2, -4, 12, 44}},
    {"one source column", {5, 0, 6, 29}, {-1, 2, 30, 20}},
};

// Drawing into a rectangle that sticks out of the bitmap gives the pixels that a bitmap large
// enough for the whole rectangle shows at the same place.
TEST(Stretch, VisiblePartMatchesTheWholeDrawing) {
    const Bitmap32 src = test::SeededBitmap(9, 37, 29, test::AlphaMix::Mixed);
    const Bitmap32 base = test::SeededBitmap(10, 24, 19, test::AlphaMix::Random);
    for (const ClipCase& c : kClipCases) {
        for (Filter f : {Filter::Linear, Filter::Nearest}) {
            for (DrawMode mode : {DrawMode::Opaque, DrawMode::Blend}) {
                const StretchStyle style{f, mode, 170};
                Bitmap32 clipped = base;
                Stretch(clipped, c.dstRect, src, c.srcRect, style);

                const int ox = 40, oy = 40;  // the large canvas holds the small one at (40, 40)
                Bitmap32 large(140, 140, 0);
                Copy(large, ox, oy, base);
                Stretch(large, Offset(c.dstRect, ox, oy), src, c.srcRect, style);
                Bitmap32 expected(24, 19);
                Copy(expected, 0, 0, large, {ox, oy, ox + 24, oy + 19});
                EXPECT_EQ(clipped, expected) << c.what << (f == Filter::Linear ? " linear" : " nearest")
                                             << (mode == DrawMode::Blend ? " blend" : " opaque");
            }
        }
    }
}

TEST(Stretch, BlendModeBlendsTheOpaqueResult) {
    const Bitmap32 src = test::SeededBitmap(11, 33, 21, test::AlphaMix::Mixed);
    const Bitmap32 base = test::SeededBitmap(12, 50, 40);
    const Rect dstRect{3, 4, 47, 31};
    Bitmap32 direct = base;
    Stretch(direct, dstRect, src, src.bounds(), {Filter::Linear, DrawMode::Blend, 99});
    Bitmap32 layer(dstRect.width(), dstRect.height());
    Stretch(layer, layer.bounds(), src, src.bounds());
    Bitmap32 viaLayer = base;
    Blend(viaLayer, dstRect.left, dstRect.top, layer, 99);
    EXPECT_EQ(direct, viaLayer);
}

TEST(Stretch, NeverReadsOutsideTheSourceRectangle) {
    // A green area framed by red: sampling the green part alone must show no red at any size.
    Bitmap32 src(12, 10, 0xFFFF0000);
    FillRect(src, {3, 2, 9, 7}, 0xFF00FF00);
    for (const Rect dstRect : {Rect{0, 0, 50, 40}, Rect{0, 0, 5, 4}, Rect{0, 0, 2, 1}, Rect{0, 0, 13, 3}}) {
        Bitmap32 dst(50, 40, 0xFF00FF00);
        Stretch(dst, dstRect, src, {3, 2, 9, 7});
        EXPECT_EQ(dst, Bitmap32(50, 40, 0xFF00FF00)) << dstRect.right << "x" << dstRect.bottom;
    }
}

TEST(Stretch, DegenerateRectanglesAndSelfDraws) {
    const Bitmap32 src = test::SeededBitmap(13, 16, 16);
    const Bitmap32 base(10, 10, 0xFF123456);
    for (const auto& [dstRect, srcRect] : {std::pair{Rect{0, 0, 0, 5}, Rect{0, 0, 16, 16}},
                                           std::pair{Rect{5, 5, 2, 2}, Rect{0, 0, 16, 16}},
                                           std::pair{Rect{0, 0, 10, 10}, Rect{4, 4, 4, 9}},
                                           std::pair{Rect{0, 0, 10, 10}, Rect{20, 20, 30, 30}},
                                           std::pair{Rect{10, 0, 20, 10}, Rect{0, 0, 16, 16}}}) {
        Bitmap32 dst = base;
        Stretch(dst, dstRect, src, srcRect);
        EXPECT_EQ(dst, base);
    }
    Bitmap32 dst = base;
    Stretch(dst, dst.bounds(), src, src.bounds(), {Filter::Linear, DrawMode::Blend, 0});
    EXPECT_EQ(dst, base);

    // A source rectangle partly outside the source is cut to it first.
    Bitmap32 a(10, 10), b(10, 10);
    Stretch(a, a.bounds(), src, {-5, -5, 8, 8});
    Stretch(b, b.bounds(), src, {0, 0, 8, 8});
    EXPECT_EQ(a, b);

    // An enormous destination rectangle computes only its visible part.
    const Bitmap32 flat(4, 4, 0xFF808080);
    Bitmap32 view(10, 10, 0);
    Stretch(view, {INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2}, flat, flat.bounds());
    EXPECT_EQ(view, Bitmap32(10, 10, 0xFF808080));

    // Stretching part of a bitmap onto itself reads the original pixels.
    Bitmap32 self = src;
    Bitmap32 fromCopy = src;
    Stretch(self, {2, 2, 15, 14}, self, {0, 0, 9, 9});
    Stretch(fromCopy, {2, 2, 15, 14}, src, {0, 0, 9, 9});
    EXPECT_EQ(self, fromCopy);
}

}  // namespace
}  // namespace gfx
