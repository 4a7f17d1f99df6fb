/*
 * Lays equal-sized tiles out on one grey sheet. The constructor fixes the column count and the
 * sheet size, TileRect finds a tile's place from its index, and Put copies a tile there.
 */
#include "strip.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "gfx/draw.h"

namespace scrpack {
namespace {

// 512 MB of pixels: far beyond a useful strip, well below what breaks the process.
constexpr int64_t kMaxSheetPixels = int64_t(1) << 27;

}  // namespace

// Columns end up at least 1 and, for a positive `tiles`, at most `tiles`. For example, 10 tiles of
// 64x48 in 4 columns give 3 rows and a sheet of 4 * 64 + 3 * 4 = 268 by 3 * 48 + 2 * 4 = 152
// pixels, computed in 64 bits.
Strip::Strip(int tileWidth, int tileHeight, int tiles, int columns)
    : tileWidth_(tileWidth), tileHeight_(tileHeight), columns_(columns > 0 ? std::min(columns, tiles) : tiles) {
    columns_ = std::max(columns_, 1);
    const int rows = (std::max(tiles, 1) + columns_ - 1) / columns_;
    const int64_t w = int64_t(columns_) * tileWidth + int64_t(columns_ - 1) * kStripGap;
    const int64_t h = int64_t(rows) * tileHeight + int64_t(rows - 1) * kStripGap;
    if (w * h > kMaxSheetPixels || w > 1000000 || h > 1000000)
        throw std::runtime_error("a strip of " + std::to_string(tiles) + " frames of " + std::to_string(tileWidth) +
                                 "x" + std::to_string(tileHeight) + " would be " + std::to_string(w) + "x" +
                                 std::to_string(h) + " pixels; use a smaller --size, fewer --frames or --columns");
    sheet_.SetSize(int(w), int(h), kStripSheet);
}

// Index 5 with 4 columns lands at column 1, row 1: (68, 52).
gfx::Rect Strip::TileRect(int index) const {
    const int x = (index % columns_) * (tileWidth_ + kStripGap);
    const int y = (index / columns_) * (tileHeight_ + kStripGap);
    return {x, y, x + tileWidth_, y + tileHeight_};
}

void Strip::Put(int index, const gfx::Bitmap32& tile) {
    const gfx::Rect r = TileRect(index);
    gfx::Copy(sheet_, r.left, r.top, tile);
}

}  // namespace scrpack
