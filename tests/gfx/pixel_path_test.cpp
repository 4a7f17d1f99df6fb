// Every fast path against the reference path, on seeded pictures, with a checksum of the
// reference result as a golden value. A failure names the case; rerun one case alone with
// --gtest_filter='*PathCases*<case name>*'.
#include "gfx/pixel_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gfx/draw.h"
#include "gfx/stretch.h"
#include "pixel_test_util.h"

namespace gfx {
namespace {

using test::AlphaMix;

// The name is also the instance name given to INSTANTIATE_TEST_SUITE_P below, so it must be a
// valid test-name suffix and unique.
struct PathCase {
    std::string name;
    std::function<Bitmap32()> run;  // draws with the path in force and returns the result
    uint32_t golden;                // CRC-32 of the reference result
};

// The destination always has random alpha and the source uses the next seed with the chosen alpha
// mix, so the two pictures differ. The same seed rebuilds the same pictures for every path, which
// makes the runs comparable.
Bitmap32 BlendCase(uint32_t seed, int w, int h, AlphaMix mix, uint8_t master) {
    Bitmap32 dst = test::SeededBitmap(seed, w, h, AlphaMix::Random);
    const Bitmap32 src = test::SeededBitmap(seed + 1, w, h, mix);
    Blend(dst, 0, 0, src, master);
    return dst;
}

// The destination is always 97 x 61, so rectangles with negative corners or corners past 97 or 61
// exercise clipping; the whole source is drawn.
Bitmap32 StretchCase(uint32_t seed, int sw, int sh, Rect dstRect, StretchStyle style) {
    Bitmap32 dst = test::SeededBitmap(seed, 97, 61, AlphaMix::Random);
    const Bitmap32 src = test::SeededBitmap(seed + 1, sw, sh, AlphaMix::Mixed);
    Stretch(dst, dstRect, src, src.bounds(), style);
    return dst;
}

// Both styles filter linearly: the opaque one at master 255 and the blend one at master 180.
const StretchStyle kOpaque{Filter::Linear, DrawMode::Opaque, 255};
const StretchStyle kBlend{Filter::Linear, DrawMode::Blend, 180};

std::vector<PathCase> Cases() {
    return {
        {"blend_random_alpha_full_master", [] { return BlendCase(100, 131, 17, AlphaMix::Random, 255); }, 0xc0cc3440},
        {"blend_random_alpha_master_77", [] { return BlendCase(102, 131, 17, AlphaMix::Random, 77); }, 0x80482a69},
        {"blend_opaque_master_128_crossfade", [] { return BlendCase(104, 131, 17, AlphaMix::Opaque, 128); }, 0x388bf5bc},
        {"blend_opaque_master_255", [] { return BlendCase(106, 131, 17, AlphaMix::Opaque, 255); }, 0x277eecb3},
        {"blend_transparent_master_200", [] { return BlendCase(108, 131, 17, AlphaMix::Transparent, 200); }, 0xd8a9e6a2},
        {"blend_mixed_runs_master_1", [] { return BlendCase(110, 131, 17, AlphaMix::Mixed, 1); }, 0x7e52204f},
        {"blend_mixed_runs_master_254", [] { return BlendCase(112, 131, 17, AlphaMix::Mixed, 254); }, 0x0d97d2d3},
        {"stretch_up_2_5x", [] { return StretchCase(200, 30, 20, {3, 2, 78, 52}, kOpaque); }, 0xa5a18b98},
        {"stretch_down_1_4x", [] { return StretchCase(202, 130, 80, {0, 0, 93, 57}, kOpaque); }, 0x890ab417},
        {"stretch_down_box_3_3x", [] { return StretchCase(204, 300, 200, {1, 1, 91, 61}, kOpaque); }, 0x77bc0761},
        {"stretch_mixed_axes_clipped", [] { return StretchCase(206, 250, 20, {-11, -7, 80, 70}, kOpaque); }, 0xa6e73341},
        {"stretch_up_blend", [] { return StretchCase(208, 30, 20, {3, 2, 78, 52}, kBlend); }, 0x1e0da275},
        {"stretch_down_blend", [] { return StretchCase(210, 130, 80, {-5, 4, 93, 57}, kBlend); }, 0x77bd8737},
        {"stretch_nearest_blend", [] { return StretchCase(212, 41, 23, {0, 0, 97, 61}, {Filter::Nearest, DrawMode::Blend, 90}); }, 0x36534e63},
        {"stretch_single_row_and_column", [] { return StretchCase(214, 1, 1, {5, 5, 50, 30}, kOpaque); }, 0x1f838190},
    };
}

// Lets gtest print a case by its name rather than by the bytes of its std::function.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class PathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathCases, FastPathsEqualReferenceAndGolden) {
    const PathCase& c = GetParam();
    Bitmap32 reference;
    {
        // The forced path lives only in this block, so the reference run ends before the loop
        // switches paths.
        test::ScopedPixelPath path(PixelPath::Reference);
        reference = c.run();
    }
    // EXPECT rather than ASSERT, so a stale golden value is reported with the actual checksum in
    // hex and the fast paths are still compared.
    EXPECT_EQ(test::Crc32(reference), c.golden) << std::hex << "reference checksum 0x" << test::Crc32(reference);
    for (PixelPath p : test::kAllPaths) {
        if (!PixelPathSupported(p)) continue;
        test::ScopedPixelPath path(p);
        // Guards against a silent fallback that would compare a path with itself.
        ASSERT_EQ(ActivePixelPath(), p);
        const Bitmap32 got = c.run();
        ASSERT_EQ(got.width(), reference.width());
        for (int y = 0; y < got.height(); ++y) {
            for (int x = 0; x < got.width(); ++x) {
                // ASSERT stops at the first differing pixel, so a broken path yields one message
                // with its name and position rather than thousands.
                ASSERT_EQ(got.at(x, y), reference.at(x, y)) << std::hex << PixelPathName(p) << " differs at " << std::dec
                                                            << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeded, PathCases, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// Every combination of source alpha, source channel and destination channel for a few master
// alphas: the fast paths' arithmetic (byte bias, high multiplies) must agree everywhere.
TEST(PixelPaths, BlendAgreesOnEveryByteCombination) {
    // Row a is the source alpha and column s the source channel, so the 256 x 256 source holds
    // every alpha and channel pair; blue is s * 7 truncated to a byte, so the three channels
    // differ.
    Bitmap32 src(256, 256), dstStart(256, 256);
    for (int a = 0; a < 256; ++a)
        for (int s = 0; s < 256; ++s) src.at(s, a) = MakePixel(uint8_t(a), uint8_t(s), uint8_t(255 - s), uint8_t(s * 7));
    // The masters are the two extremes, exactly half, and an uneven value.
    for (unsigned master : {255u, 128u, 1u, 203u}) {
        // d runs 0, 3, …, 255 (86 values), and each value fills the whole destination with one
        // colour derived from it.
        for (int d = 0; d < 256; d += 3) {
            Fill(dstStart, MakePixel(uint8_t(255 - d), uint8_t(d), uint8_t(d / 2), uint8_t(255 - d)));
            Bitmap32 reference = dstStart;
            {
                test::ScopedPixelPath path(PixelPath::Reference);
                Blend(reference, 0, 0, src, uint8_t(master));
            }
            // Reference is left out because it produced the expected result.
            for (PixelPath p : {PixelPath::Sse2, PixelPath::Avx2, PixelPath::Avx512}) {
                if (!PixelPathSupported(p)) continue;
                test::ScopedPixelPath path(p);
                Bitmap32 got = dstStart;
                Blend(got, 0, 0, src, uint8_t(master));
                ASSERT_EQ(got, reference) << PixelPathName(p) << " master " << master << " destination " << d;
            }
        }
    }
}

// Nearest-pixel rows at scales from strong enlargement to reduction, with sources up to the
// row's last pixel and columns that jump about: every path picks the same pixels, and the four at
// a time never read past the row (the source row sits at the end of its memory).
TEST(PixelPaths, GatherRowPicksTheSamePixelsAtEveryScale) {
    const Bitmap32 src = test::SeededBitmap(17, 37, 1);
    // The copy holds exactly the row's 37 pixels, so the last source pixel sits at the very end of
    // the vector's storage.
    std::vector<Pixel> row(src.data(), src.data() + src.width());  // nothing readable after it
    struct Scale {
        int from, to;  // source columns [0, from) onto `to` pixels
    };
    for (const Scale sc : {Scale{37, 37}, Scale{5, 41}, Scale{37, 300}, Scale{37, 20}, Scale{37, 9}, Scale{36, 17}}) {
        std::vector<int32_t> columns;
        // Output pixel j takes the source column under its centre, (2j + 1) · from / (2 · to),
        // shifted by 37 − from so the columns used end at 36. For example, Scale{5, 41} maps j = 0
        // to 0 + 32 = 32 and j = 40 to 81 · 5 / 82 = 4, which gives 36.
        for (int j = 0; j < sc.to; ++j) columns.push_back(int32_t((2 * int64_t(j) + 1) * sc.from / (2 * sc.to)) + 37 - sc.from);
        std::vector<int32_t> jumping = columns;
        // Reversing everything after the first third makes the indices run downward there, so a
        // path cannot assume rising columns.
        std::reverse(jumping.begin() + jumping.size() / 3, jumping.end());
        for (const auto* index : {&columns, &jumping}) {
            std::vector<Pixel> reference(index->size()), got(index->size());
            // The reference uses plain indexing and no pixel path at all.
            for (size_t j = 0; j < index->size(); ++j) reference[j] = row[size_t((*index)[j])];
            for (PixelPath p : test::kAllPaths) {
                if (!PixelPathSupported(p)) continue;
                test::ScopedPixelPath path(p);
                // Clearing before each path keeps an entry a path failed to write from passing
                // with the previous path's output.
                std::fill(got.begin(), got.end(), 0u);
                GatherRow(got.data(), row.data(), int(row.size()), index->data(), index->size());
                ASSERT_EQ(got, reference) << PixelPathName(p) << " " << sc.from << " onto " << sc.to;
            }
        }
    }
}

// Forcing Reference reports Reference. Once that scope ends, Auto resolves to a fast path, and
// SSE2 is required to be supported. Forcing AVX2 or AVX-512 on a machine without it reports the
// next lower supported path.
TEST(PixelPaths, SelectionFallsBackAndReports) {
    {
        test::ScopedPixelPath path(PixelPath::Reference);
        EXPECT_EQ(ActivePixelPath(), PixelPath::Reference);
    }
    // The scoped override has restored Auto by now; ActivePixelPath reports the path Auto chose,
    // never Auto itself.
    EXPECT_NE(ActivePixelPath(), PixelPath::Auto);
    EXPECT_NE(ActivePixelPath(), PixelPath::Reference);
    EXPECT_TRUE(PixelPathSupported(PixelPath::Sse2));
    {
        test::ScopedPixelPath path(PixelPath::Avx2);
        EXPECT_EQ(ActivePixelPath(), PixelPathSupported(PixelPath::Avx2) ? PixelPath::Avx2 : PixelPath::Sse2);
    }
    // This override lasts until the test returns, when its destructor restores Auto.
    test::ScopedPixelPath path(PixelPath::Avx512);
    const PixelPath below = PixelPathSupported(PixelPath::Avx2) ? PixelPath::Avx2 : PixelPath::Sse2;
    EXPECT_EQ(ActivePixelPath(), PixelPathSupported(PixelPath::Avx512) ? PixelPath::Avx512 : below);
}

}  // namespace
}  // namespace gfx
