// Turning pictures upright: every orientation on every pixel path, at sizes that leave partial
// tiles on both axes, small or big enough to be streamed to memory, whole or handed over in bands
// of any height starting at any row.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/codec/orientation.h"
#include "tests/gfx/pixel_test_util.h"

namespace {

using gfx::Bitmap32;
using gfx::Pixel;
using gfx::codec::detail::MirrorRow;
using gfx::codec::detail::PlaceStoredRows;
using gfx::codec::detail::Reorient;
using gfx::test::kAllPaths;
using gfx::test::ScopedPixelPath;
using gfx::test::SeededBitmap;

// Where stored pixel (x, y) of a w x h picture goes, per orientation, as the TIFF tag describes it.
struct Spot {
    int x, y;
};
Spot Upright(int orientation, int x, int y, int w, int h) {
    switch (orientation) {
        case 2: return {w - 1 - x, y};
        case 3: return {w - 1 - x, h - 1 - y};
        case 4: return {x, h - 1 - y};
        case 5: return {y, x};
        case 6: return {h - 1 - y, x};
        case 7: return {h - 1 - y, w - 1 - x};
        case 8: return {y, w - 1 - x};
        default: return {x, y};
    }
}

Bitmap32 Expected(const Bitmap32& stored, int orientation) {
    const bool swap = orientation >= 5;
    Bitmap32 out(swap ? stored.height() : stored.width(), swap ? stored.width() : stored.height(), 0);
    for (int y = 0; y < stored.height(); ++y) {
        for (int x = 0; x < stored.width(); ++x) {
            const Spot s = Upright(orientation, x, y, stored.width(), stored.height());
            out.at(s.x, s.y) = stored.at(x, y);
        }
    }
    return out;
}

struct Size {
    int w, h;
};
// Single pixels, lines, exact tiles and bands, and sizes one over or under them.
constexpr Size kSizes[] = {{1, 1}, {1, 7}, {7, 1}, {4, 4}, {3, 5}, {8, 16}, {9, 17}, {67, 45}, {33, 64}};

TEST(Reorient, PutsEveryPixelWhereTheOrientationSays) {
    for (gfx::PixelPath path : kAllPaths) {
        ScopedPixelPath scoped(path);
        for (const Size& size : kSizes) {
            const Bitmap32 stored = SeededBitmap(uint32_t(size.w * 100 + size.h), size.w, size.h);
            for (int o = 1; o <= 8; ++o) {
                EXPECT_EQ(Reorient(stored, o), Expected(stored, o))
                    << gfx::PixelPathName(path) << " " << size.w << "x" << size.h << " orientation " << o;
            }
        }
    }
}

// Big pictures take the streaming stores; an odd stored width leaves a column outside the tiles.
TEST(Reorient, BigPicturesTurnLikeSmallOnes) {
    constexpr int kHeight = 2048;
    constexpr int kWidth = int(gfx::codec::detail::kStreamedPlacementPixels / kHeight) + 1;
    const Bitmap32 stored = SeededBitmap(5, kWidth, kHeight);
    for (int o = 5; o <= 8; ++o) EXPECT_TRUE(Reorient(stored, o) == Expected(stored, o)) << "orientation " << o;
}

TEST(Reorient, UnknownOrientationsKeepThePicture) {
    const Bitmap32 stored = SeededBitmap(3, 5, 3);
    for (int o : {0, 9, -1}) EXPECT_EQ(Reorient(stored, o), stored) << o;
}

// Decoders hand rows over as they come: bands of any height, the last one short.
TEST(PlaceStoredRows, BandsOfAnyHeightGiveTheWholePicture) {
    const Bitmap32 stored = SeededBitmap(11, 37, 29);
    for (gfx::PixelPath path : kAllPaths) {
        ScopedPixelPath scoped(path);
        for (int bandRows : {1, 3, 5, 16, 17, 29}) {
            for (int o = 1; o <= 8; ++o) {
                const Bitmap32 want = Expected(stored, o);
                Bitmap32 got(want.width(), want.height(), 0);
                for (int y = 0; y < stored.height(); y += bandRows) {
                    const int count = std::min(bandRows, stored.height() - y);
                    PlaceStoredRows(o, stored.row(y), count, y, stored.width(), stored.height(), got.data());
                }
                EXPECT_EQ(got, want) << gfx::PixelPathName(path) << " bands of " << bandRows << " orientation " << o;
            }
        }
    }
}

TEST(MirrorRow, ReversesRowsOfEveryLength) {
    for (gfx::PixelPath path : kAllPaths) {
        ScopedPixelPath scoped(path);
        for (int width = 0; width <= 19; ++width) {
            std::vector<Pixel> row(static_cast<size_t>(width));
            for (int x = 0; x < width; ++x) row[size_t(x)] = Pixel(0x01020304u * unsigned(x + 1));
            std::vector<Pixel> want(row.rbegin(), row.rend());
            MirrorRow(row.data(), width);
            EXPECT_EQ(row, want) << gfx::PixelPathName(path) << " width " << width;
        }
    }
}

}  // namespace
