/*
 * Checks the grey conversion and the two flips on small bitmaps. The grey tests run a table of
 * weighted sums, each traced to its rounding. They then check that Greyscale writes the level into
 * all three colour channels and leaves alpha as it was. The flip tests compare each result pixel
 * with the pixel at the mirrored position in a copy whose pixels encode their own coordinates. The
 * last test covers no flags, all flags at once plus an extra bit 8, and an empty bitmap.
 */
#include "gfx/image_effects.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

struct GreyCase {
    uint8_t r, g, b;
    uint8_t grey;
};

// Ten times the grey level is 3 B + 6 G + R; a remainder of exactly 5 is a tie.
const GreyCase kGreyCases[] = {
    {0, 0, 0, 0},
    {255, 255, 255, 255},
    {0, 0, 10, 3},     // blue weighs 0.3
    {10, 0, 0, 1},     // red weighs 0.1: a swap of the weights would give 3
    {0, 10, 0, 6},     // green weighs 0.6
    {5, 0, 0, 0},      // 0.5: tie to even 0
    {15, 0, 0, 2},     // 1.5: tie to even 2
    {25, 0, 0, 2},     // 2.5: tie to even 2
    {0, 0, 5, 2},      // 1.5 -> 2
    {0, 1, 0, 1},      // 0.6 -> 1
    {4, 0, 0, 0},      // 0.4 -> 0
    {0, 0, 85, 26},    // 25.5 -> 26
    {0, 0, 255, 76},   // 76.5: tie to even 76
    {255, 0, 0, 26},   // 25.5 -> 26
    {1, 1, 1, 1},      // 1.0 exactly
    {200, 100, 50, 95},  // 15 + 60 + 20 = 95 exactly
};

TEST(Greyscale, WeightsAndTiesToEven) {
    for (const GreyCase& c : kGreyCases) {
        // Alpha is held at 0x5A throughout, so only the colour channels decide the level; a
        // failure message names the triple.
        EXPECT_EQ(GreyLevel(MakePixel(0x5A, c.r, c.g, c.b)), c.grey) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}

TEST(Greyscale, SetsAllColourChannelsAndKeepsAlpha) {
    Bitmap32 b(2, 1);
    b.at(0, 0) = MakePixel(0x33, 10, 0, 0);
    b.at(1, 0) = MakePixel(0x00, 200, 100, 50);
    Greyscale(b);
    EXPECT_EQ(b.at(0, 0), MakePixel(0x33, 1, 1, 1));
    EXPECT_EQ(b.at(1, 0), MakePixel(0x00, 95, 95, 95));
}

// Each pixel holds alpha 0x80, its row in bits 8 to 15 and its column in the low byte, so (3, 1)
// is 0x80000103; a misplaced value shows where it came from while both sides stay at most 256.
Bitmap32 Numbered(int w, int h) {
    Bitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(x, y) = Pixel(0x80000000u | (y << 8) | x);
    return b;
}

TEST(ImageEffects, MirrorAndUpsideDownMovePixels) {
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{4, 5}, std::pair{1, 1}}) {
        const Bitmap32 original = Numbered(w, h);
        Bitmap32 b = original;
        ApplyImageEffects(b, kEffectMirror);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(b.at(x, y), original.at(w - 1 - x, y));
        b = original;
        ApplyImageEffects(b, kEffectUpsideDown);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(b.at(x, y), original.at(x, h - 1 - y));
        b = original;
        ApplyImageEffects(b, kEffectMirror | kEffectUpsideDown);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) EXPECT_EQ(b.at(x, y), original.at(w - 1 - x, h - 1 - y));
    }
}

TEST(ImageEffects, AllThreeAndNoneAndEmpty) {
    Bitmap32 b(2, 2);
    b.at(0, 0) = MakePixel(255, 0, 0, 10);  // grey 3
    b.at(1, 1) = MakePixel(7, 10, 0, 0);    // grey 1
    const Bitmap32 original = b;
    ApplyImageEffects(b, 0);
    EXPECT_EQ(b, original);
    // With both flips, (0, 0) and (1, 1) swap and are then greyed: level 3 lands at (1, 1) with
    // alpha 255 and level 1 at (0, 0) with alpha 7, while (1, 0) comes from the never-set (0, 1).
    ApplyImageEffects(b, kEffectMirror | kEffectUpsideDown | kEffectGreyscale | 8);
    EXPECT_EQ(b.at(1, 1), MakePixel(255, 3, 3, 3));
    EXPECT_EQ(b.at(0, 0), MakePixel(7, 1, 1, 1));
    EXPECT_EQ(b.at(1, 0), MakePixel(255, 0, 0, 0));

    Bitmap32 empty;
    ApplyImageEffects(empty, kEffectMirror | kEffectUpsideDown | kEffectGreyscale);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
}  // namespace gfx
