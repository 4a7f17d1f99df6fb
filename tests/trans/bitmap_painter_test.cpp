#include "trans/bitmap_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "trans_test_support.h"

namespace {

using gfx::Rect;
using trans::BitmapPainter;
using trans::PaintCall;
using trans::Surface;

// Expected screen: start from `before`, then for every target pixel inside `dest` take the
// source pixel that `map` names.
template <typename Map>
gfx::Bitmap32 Expect(const gfx::Bitmap32& before, const gfx::Bitmap32& source, Rect dest, Map map) {
    gfx::Bitmap32 out = before;
    const Rect d = gfx::Intersect(dest, out.bounds());
    for (int y = d.top; y < d.bottom; ++y) {
        for (int x = d.left; x < d.right; ++x) {
            const auto [sx, sy] = map(x, y);
            out.at(x, y) = source.at(sx, sy);
        }
    }
    return out;
}

TEST(BitmapPainter, CopiesEqualRectanglesAndLeavesTheRestAlone) {
    const auto source = trans_test::Pattern(20, 10, 1);
    const auto before = trans_test::Pattern(20, 10, 2);
    gfx::Bitmap32 screen = before;
    BitmapPainter(screen).Paint(source, {Surface::New, {12, 2, 18, 7}, {1, 3, 7, 8}});
    EXPECT_EQ(screen, Expect(before, source, {1, 3, 7, 8}, [](int x, int y) { return std::pair{x + 11, y - 1}; }));
}

TEST(BitmapPainter, LeavesOutWhatLiesOutsideEitherBitmap) {
    const auto source = trans_test::Pattern(20, 10, 1);
    const auto before = trans_test::Pattern(20, 10, 2);
    struct Row { Rect src, dst; };
    const Row rows[] = {
        {{-3, 0, 5, 10}, {0, 0, 8, 10}},     // source sticks out on the left
        {{0, 0, 8, 10}, {15, 0, 23, 10}},    // destination sticks out on the right
        {{16, 6, 24, 14}, {2, 1, 10, 9}},    // source sticks out right and bottom
        {{0, 0, 5, 5}, {-2, -3, 3, 2}},      // destination sticks out top and left
    };
    for (const auto& r : rows) {
        gfx::Bitmap32 screen = before;
        BitmapPainter(screen).Paint(source, {Surface::New, r.src, r.dst});
        const int dx = r.src.left - r.dst.left, dy = r.src.top - r.dst.top;
        // Only target pixels whose source pixel exists change.
        gfx::Bitmap32 want = before;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (r.dst.contains(x, y) && source.bounds().contains(x + dx, y + dy)) want.at(x, y) = source.at(x + dx, y + dy);
            }
        }
        EXPECT_EQ(screen, want) << r.src.left << "," << r.dst.left;
    }
}

TEST(BitmapPainter, StretchesOneLineOverAnArea) {
    const auto source = trans_test::Pattern(20, 10, 1);
    const auto before = trans_test::Pattern(20, 10, 2);
    gfx::Bitmap32 screen = before;
    BitmapPainter(screen).Paint(source, {Surface::New, {4, 0, 5, 10}, {4, 0, 20, 10}});
    EXPECT_EQ(screen, Expect(before, source, {4, 0, 20, 10}, [](int, int y) { return std::pair{4, y}; }));

    screen = before;
    BitmapPainter(screen).Paint(source, {Surface::New, {0, 7, 20, 8}, {0, 0, 20, 7}});
    EXPECT_EQ(screen, Expect(before, source, {0, 0, 20, 7}, [](int x, int) { return std::pair{x, 7}; }));
}

TEST(BitmapPainter, StretchesByNearestPixel) {
    const auto source = trans_test::Pattern(20, 10, 1);
    gfx::Bitmap32 screen(20, 10);
    BitmapPainter(screen).Paint(source, {Surface::New, {0, 0, 2, 1}, {0, 0, 8, 2}});  // 4x wider, 2x taller
    EXPECT_EQ(screen, Expect(gfx::Bitmap32(20, 10), source, {0, 0, 8, 2}, [](int x, int) { return std::pair{x / 4, 0}; }));
}

TEST(BitmapPainter, EmptyRectanglesChangeNothing) {
    const auto source = trans_test::Pattern(20, 10, 1);
    const auto before = trans_test::Pattern(20, 10, 2);
    gfx::Bitmap32 screen = before;
    BitmapPainter painter(screen);
    painter.Paint(source, {Surface::New, {5, 0, 5, 10}, {5, 0, 15, 10}});
    painter.Paint(source, {Surface::New, {0, 0, 4, 4}, {3, 3, 3, 7}});
    painter.Paint(source, {Surface::New, {20, 0, 24, 4}, {0, 0, 4, 4}});  // wholly outside the source
    EXPECT_EQ(screen, before);
}

// Rows that live in someone else's memory (a DIB section's) are painted exactly like a bitmap,
// and nothing outside them is touched, even by rectangles that stick out or stretch.
TEST(BitmapPainter, PaintsRowsOwnedElsewhereWithinTheirBounds) {
    const auto source = trans_test::Pattern(20, 10, 1);
    const auto before = trans_test::Pattern(12, 6, 2);
    const PaintCall calls[] = {
        {Surface::New, {3, 2, 13, 8}, {-2, 1, 8, 7}},
        {Surface::Old, {0, 0, 1, 10}, {4, -3, 16, 9}},
        {Surface::Scratch, {0, 4, 20, 5}, {0, 2, 12, 6}},
    };
    constexpr gfx::Pixel kGuard = 0x5A5A5A5Au;
    constexpr size_t kGuardWords = 64;
    for (const PaintCall& call : calls) {
        gfx::Bitmap32 screen = before;
        BitmapPainter(screen).Paint(source, call);

        std::vector<gfx::Pixel> memory(kGuardWords + before.byteSize() / sizeof(gfx::Pixel) + kGuardWords, kGuard);
        std::copy(before.data(), before.data() + before.width() * before.height(), memory.begin() + kGuardWords);
        trans::PaintInto({memory.data() + kGuardWords, before.width(), before.height()}, source, call);

        EXPECT_TRUE(std::equal(screen.data(), screen.data() + screen.width() * screen.height(),
                               memory.begin() + kGuardWords));
        EXPECT_TRUE(std::all_of(memory.begin(), memory.begin() + kGuardWords, [](auto p) { return p == kGuard; }));
        EXPECT_TRUE(std::all_of(memory.end() - kGuardWords, memory.end(), [](auto p) { return p == kGuard; }));
    }
}

// The final paint usually finds its picture in place: it then writes and reports nothing, and
// otherwise reports just the band of rows it had to write, with the pixels of PaintInto.
TEST(CopyChangedRows, WritesAndReportsOnlyRowsThatDiffer) {
    const auto source = trans_test::Pattern(20, 10, 1);
    gfx::Bitmap32 shown = source;  // the last frame already showed it
    shown.at(3, 4) ^= 1;
    shown.at(19, 6) ^= 0xFF000000u;  // alpha alone counts too
    const PaintCall whole{Surface::New, {0, 0, 20, 10}, {0, 0, 20, 10}};
    struct Row {
        const char* what;
        gfx::Bitmap32 before;
        PaintCall call;
        int top, bottom;
        Rect reported;
    };
    const Row rows[] = {
        {"in place", source, whole, 0, 10, {}},
        {"two rows differ", shown, whole, 0, 10, {0, 4, 20, 7}},
        {"a band holding one of them", shown, whole, 5, 10, {0, 6, 20, 7}},
        {"a copy sticking out", shown, {Surface::New, {0, 0, 20, 10}, {-5, 2, 15, 12}}, 0, 10, {0, 2, 15, 10}},
        {"a stretch counts all its rows", source, {Surface::New, {0, 0, 1, 10}, {2, 1, 6, 9}}, 3, 10, {2, 3, 6, 9}},
    };
    for (const Row& r : rows) {
        gfx::Bitmap32 want = r.before;
        trans::PaintRowsInto(trans::PixelRows::Of(want), source, r.call, r.top, r.bottom);
        gfx::Bitmap32 screen = r.before;
        EXPECT_EQ(trans::CopyChangedRows(trans::PixelRows::Of(screen), source, r.call, r.top, r.bottom), r.reported)
            << r.what;
        EXPECT_EQ(screen, want) << r.what;
    }
}

}  // namespace
