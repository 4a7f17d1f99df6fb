#include "gfx/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "pixel_test_util.h"

namespace gfx {
namespace {

struct BlendCase {
    const char* what;
    Pixel dst;
    Pixel src;
    uint8_t master;
    Pixel expected;
};

// Hand-computed with a = div255(pixel alpha x master), c' = div255(s a + d (255 - a)).
const BlendCase kBlendCases[] = {
    {"transparent source leaves the destination", 0xFF102030, 0x00FFFFFF, 255, 0xFF102030},
    {"opaque source at full master replaces it, alpha too", 0x80102030, 0xFFABCDEF, 255, 0xFFABCDEF},
    {"master 128 of white over opaque black", 0xFF000000, 0xFFFFFFFF, 128, 0xFF808080},
    // a = div255(128 x 128) = 64 (64.25); 255 x 64 / 255 = 64.
    {"pixel alpha and master alpha multiply", 0xFF000000, 0x80FFFFFF, 128, 0xFF404040},
    // 100 x 254 / 255 = 99.6: rounded, not truncated.
    {"mix rounds to nearest", 0xFF000064, 0x01000000, 255, 0xFF000064},
    // 200 x 128 / 255 + 0 = 100.4 -> 100; 200 x 127 / 255 = 99.6 -> 100 (red from the source).
    {"channels mix independently", 0xFF0000C8, 0x80C80000, 255, 0xFF640064},
    // Alpha: div255(255 x 128 + 0) = 128; the colour is darkened by the transparent destination.
    {"onto a transparent destination alpha becomes the source's", 0x00000000, 0x80FF0000, 255, 0x80800000},
    // Alpha: div255(255 x 128 + 128 x 127) = 191.75 -> 192.
    {"alphas unite like coverage", 0x80000000, 0x80000000, 255, 0xC0000000},
    {"master 0 draws nothing", 0xFF123456, 0xFFFFFFFF, 0, 0xFF123456},
    // a = div255(1 x 255) = 1.
    {"smallest weight still mixes", 0xFF000000, 0xFFFFFFFF, 1, 0xFF010101},
};

TEST(BlendRule, HandComputedPixels) {
    for (const BlendCase& c : kBlendCases) {
        EXPECT_EQ(BlendPixel(c.dst, c.src, c.master), c.expected) << c.what;
    }
}

// The integer rule against its real-number meaning, for every pixel alpha and master alpha.
TEST(BlendRule, MatchesRoundedRealArithmetic) {
    const int samples[][2] = {{0, 255}, {255, 0}, {17, 240}, {128, 127}, {254, 1}, {90, 90}};
    for (int pa = 0; pa < 256; ++pa) {
        for (int m = 0; m < 256; ++m) {
            const int a = int(std::lround(pa * m / 255.0));
            for (const auto& sd : samples) {
                const Pixel src = MakePixel(uint8_t(pa), uint8_t(sd[0]), 0, 0);
                const Pixel dst = MakePixel(77, uint8_t(sd[1]), 0, 0);
                const Pixel got = BlendPixel(dst, src, uint8_t(m));
                if (a == 0) {
                    ASSERT_EQ(got, dst);
                    continue;
                }
                const int red = int(std::lround((sd[0] * a + sd[1] * (255 - a)) / 255.0));
                const int alpha = int(std::lround((255 * a + 77 * (255 - a)) / 255.0));
                ASSERT_EQ(RedOf(got), red) << "pa " << pa << " m " << m;
                ASSERT_EQ(AlphaOf(got), alpha) << "pa " << pa << " m " << m;
            }
        }
    }
}

// Draws at awkward positions against a per-pixel model of the same draw.
struct PlaceCase {
    int x, y;
    Rect srcRect;
};

const PlaceCase kPlaceCases[] = {
    {0, 0, {0, 0, 9, 7}},        {3, 2, {0, 0, 9, 7}},    {-4, -3, {0, 0, 9, 7}},    {8, 5, {0, 0, 9, 7}},
    {2, 1, {2, 1, 6, 5}},        {-1, 0, {-3, -2, 4, 3}}, {0, 0, {5, 4, 20, 30}},    {100, 0, {0, 0, 9, 7}},
    {0, 0, {3, 3, 3, 9}},        {-2147483647, 3, {0, 0, 9, 7}}, {2147483600, 0, {0, 0, 9, 7}},
};

TEST(Draws, ClipToBothBitmapsLikeAPerPixelModel) {
    const Bitmap32 src = test::SeededBitmap(1, 9, 7, test::AlphaMix::Mixed);
    const Bitmap32 base = test::SeededBitmap(2, 11, 8, test::AlphaMix::Random);
    for (const PlaceCase& c : kPlaceCases) {
        for (bool blend : {false, true}) {
            Bitmap32 got = base;
            if (blend) {
                Blend(got, c.x, c.y, src, c.srcRect, 200);
            } else {
                Copy(got, c.x, c.y, src, c.srcRect);
            }
            for (int y = 0; y < base.height(); ++y) {
                for (int x = 0; x < base.width(); ++x) {
                    const int64_t sx = int64_t(x) - c.x + c.srcRect.left;
                    const int64_t sy = int64_t(y) - c.y + c.srcRect.top;
                    Pixel expected = base.at(x, y);
                    const bool inRange = sx == int(sx) && sy == int(sy);
                    if (inRange && c.srcRect.contains(int(sx), int(sy)) && src.bounds().contains(int(sx), int(sy))) {
                        const Pixel s = src.at(int(sx), int(sy));
                        expected = blend ? BlendPixel(expected, s, 200) : s;
                    }
                    ASSERT_EQ(got.at(x, y), expected) << "draw at " << c.x << "," << c.y << " pixel " << x << "," << y
                                                      << (blend ? " blend" : " copy");
                }
            }
        }
    }
}

TEST(Draws, OverlappingDrawOfABitmapOntoItselfReadsTheOriginal) {
    const Bitmap32 original = test::SeededBitmap(3, 16, 12, test::AlphaMix::Random);
    for (bool blend : {false, true}) {
        for (const Point at : {Point{2, 3}, Point{-2, -1}, Point{1, 0}}) {
            Bitmap32 self = original;
            Bitmap32 fromCopy = original;
            const Rect part{1, 1, 14, 10};
            if (blend) {
                Blend(self, at.x, at.y, self, part, 150);
                Blend(fromCopy, at.x, at.y, original, part, 150);
            } else {
                Copy(self, at.x, at.y, self, part);
                Copy(fromCopy, at.x, at.y, original, part);
            }
            EXPECT_EQ(self, fromCopy) << at.x << "," << at.y << (blend ? " blend" : " copy");
        }
    }
}

TEST(Draws, FillAndAlphaChangeOnlyTheirRectangle) {
    Bitmap32 b(6, 5, 0x11223344);
    FillRect(b, {-3, 3, 2, 99}, 0xFF0000FF);
    SetAlpha(b, {4, -1, 10, 2}, 0x80);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            Pixel expected = 0x11223344;
            if (x < 2 && y >= 3) expected = 0xFF0000FF;
            if (x >= 4 && y < 2) expected = 0x80223344;
            EXPECT_EQ(b.at(x, y), expected) << x << "," << y;
        }
    }
    Fill(b, 0);
    EXPECT_EQ(b, Bitmap32(6, 5, 0));
    SetAlpha(b, 255);
    EXPECT_EQ(b, Bitmap32(6, 5, 0xFF000000));
}

// The fades compose each frame with Mix and rely on it giving the pixels of the two-pass way:
// a copy of one picture (or black) with an opaque picture blended over it. Checked on every
// pixel path against the reference path's blend, for every pair of channel values.
TEST(Mix, EqualsBlendingAnOpaquePictureOverTheOther) {
    Bitmap32 under(256, 256), over(256, 256);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            under.at(x, y) = MakePixel(uint8_t(x * 3 + y), uint8_t(x), uint8_t(255 - y), uint8_t(x ^ y));
            over.at(x, y) = MakePixel(255, uint8_t(y), uint8_t(x), uint8_t(x + y));
        }
    }
    const Rect all = under.bounds();
    for (unsigned weight : {1u, 3u, 77u, 128u, 200u, 254u}) {
        Bitmap32 overPicture = under, overBlack(256, 256, 0);
        {
            test::ScopedPixelPath path(PixelPath::Reference);
            Blend(overPicture, 0, 0, over, uint8_t(weight));
            Blend(overBlack, 0, 0, over, uint8_t(weight));
        }
        for (PixelPath p : test::kAllPaths) {
            if (!PixelPathSupported(p)) continue;
            test::ScopedPixelPath path(p);
            Bitmap32 got(256, 256, 0x12345678);
            Mix(got, under, over, all, uint8_t(weight));
            ASSERT_EQ(got, overPicture) << PixelPathName(p) << " weight " << weight;
            Bitmap32 inPlace = under;  // the destination may be one of the sources
            Mix(inPlace, inPlace, over, all, uint8_t(weight));
            ASSERT_EQ(inPlace, overPicture) << PixelPathName(p) << " weight " << weight;
            Mix(got, 0, over, all, uint8_t(weight));
            ASSERT_EQ(got, overBlack) << PixelPathName(p) << " weight " << weight;
        }
    }
    // Weight 0 keeps the first picture (or colour), alpha included.
    Bitmap32 got(256, 256);
    Mix(got, under, over, all, 0);
    EXPECT_EQ(got, under);
    Mix(got, 0, over, all, 0);
    EXPECT_EQ(got, Bitmap32(256, 256, 0));
}

TEST(Mix, ChangesOnlyTheRectangleInsideAllThreeBitmaps) {
    const Bitmap32 a = test::SeededBitmap(4, 9, 7), b = test::SeededBitmap(5, 12, 5);
    const Bitmap32 base = test::SeededBitmap(6, 11, 8);
    const Rect rect{-2, 1, 30, 30};
    for (bool colour : {false, true}) {
        Bitmap32 got = base;
        if (colour) {
            Mix(got, 0xFF102030, b, rect, 90);
        } else {
            Mix(got, a, b, rect, 90);
        }
        for (int y = 0; y < base.height(); ++y) {
            for (int x = 0; x < base.width(); ++x) {
                const bool inside = rect.contains(x, y) && b.bounds().contains(x, y) && (colour || a.bounds().contains(x, y));
                Pixel expected = base.at(x, y);
                if (inside) {
                    const Pixel first = colour ? 0xFF102030 : a.at(x, y), second = b.at(x, y);
                    expected = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        const double mixed = (((first >> shift) & 0xFF) * 165.0 + ((second >> shift) & 0xFF) * 90.0) / 255;
                        expected |= Pixel(std::lround(mixed)) << shift;
                    }
                }
                ASSERT_EQ(got.at(x, y), expected) << x << "," << y << (colour ? " colour" : " picture");
            }
        }
    }
}

// Rows copied at every distance that takes the backward path (a target a few bytes past its
// source modulo 4096) and around it, at lengths that end in a whole block, a part block and
// below the size that takes it: exactly the source's pixels land, nothing around them changes.
TEST(CopyPixels, CopiesExactlyAtEveryDistanceAndLength) {
    std::vector<Pixel> source(6000), target(16384);
    for (size_t i = 0; i < source.size(); ++i) source[i] = Pixel(0x9E3779B9u * uint32_t(i + 1));
    const auto base = reinterpret_cast<uintptr_t>(target.data());
    for (int ahead = -8; ahead <= 24; ++ahead) {
        for (size_t n : {size_t(0), size_t(1), size_t(15), size_t(63), size_t(64), size_t(65), size_t(80),
                         size_t(1000), size_t(3841)}) {
            std::fill(target.begin(), target.end(), Pixel(0xDEADBEEF));
            const Pixel* from = source.data() + 17;
            // The first target pixel that lies `ahead` pixels past `from` modulo 4096 bytes.
            const uintptr_t want = (reinterpret_cast<uintptr_t>(from) + uintptr_t(ahead) * sizeof(Pixel)) & 4095;
            size_t at = 8;
            while (((base + at * sizeof(Pixel)) & 4095) != want) ++at;
            CopyPixels(target.data() + at, from, n);
            SCOPED_TRACE(testing::Message() << "ahead " << ahead << " pixels, n " << n);
            ASSERT_TRUE(std::equal(from, from + n, target.begin() + std::ptrdiff_t(at)));
            ASSERT_EQ(target[at - 1], Pixel(0xDEADBEEF));
            ASSERT_EQ(target[at + n], Pixel(0xDEADBEEF));
        }
    }
}

}  // namespace
}  // namespace gfx
