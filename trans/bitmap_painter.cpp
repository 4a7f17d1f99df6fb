#include "trans/bitmap_painter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace trans {
namespace {

using gfx::Rect;

void Copy(const gfx::Bitmap32& source, Rect src, PixelRows target, Rect dst) {
    // Trim each side by whatever sticks out of either bitmap.
    const int cutLeft = std::max({0, -src.left, -dst.left});
    const int cutTop = std::max({0, -src.top, -dst.top});
    const int cutRight = std::max({0, src.right - source.width(), dst.right - target.width()});
    const int cutBottom = std::max({0, src.bottom - source.height(), dst.bottom - target.height()});
    const int w = src.width() - cutLeft - cutRight;
    const int h = src.height() - cutTop - cutBottom;
    if (w <= 0 || h <= 0) return;
    for (int row = 0; row < h; ++row) {
        const gfx::Pixel* from = source.row(src.top + cutTop + row) + src.left + cutLeft;
        gfx::Pixel* to = target.row(dst.top + cutTop + row) + dst.left + cutLeft;
        std::memcpy(to, from, size_t(w) * sizeof(gfx::Pixel));
    }
}

// Nearest source pixel for each target pixel, sampled at pixel centres.
int SourceIndex(int d, int dstSize, int srcSize) {
    return int((2 * int64_t(d) + 1) * srcSize / (2 * int64_t(dstSize)));
}

void Stretch(const gfx::Bitmap32& source, Rect src, PixelRows target, Rect dst) {
    const Rect visible = gfx::Intersect(dst, target.bounds());
    if (visible.empty()) return;
    std::vector<int> columns;
    columns.reserve(size_t(visible.width()));
    for (int x = visible.left; x < visible.right; ++x) {
        columns.push_back(src.left + SourceIndex(x - dst.left, dst.width(), src.width()));
    }
    const bool columnsInside = columns.front() >= 0 && columns.back() < source.width();
    int previousSy = -1;
    for (int y = visible.top; y < visible.bottom; ++y) {
        const int sy = src.top + SourceIndex(y - dst.top, dst.height(), src.height());
        if (sy < 0 || sy >= source.height()) continue;
        gfx::Pixel* to = target.row(y) + visible.left;
        if (sy == previousSy && columnsInside) {
            // Same source row as the row above: the line drops smear one row over many.
            std::memcpy(to, to - target.width(), columns.size() * sizeof(gfx::Pixel));
            continue;
        }
        const gfx::Pixel* from = source.row(sy);
        if (src.width() == 1 && columnsInside) {
            // One source column over many: the other line drops.
            std::fill(to, to + columns.size(), from[columns.front()]);
            previousSy = sy;
            continue;
        }
        for (size_t i = 0; i < columns.size(); ++i) {
            const int sx = columns[i];
            if (sx >= 0 && sx < source.width()) to[i] = from[sx];
        }
        previousSy = sy;
    }
}

}  // namespace

void PaintInto(PixelRows target, const gfx::Bitmap32& source, const PaintCall& call) {
    const Rect& src = call.SourceRect;
    const Rect& dst = call.DestRect;
    if (src.empty() || dst.empty()) return;
    if (src.width() == dst.width() && src.height() == dst.height()) {
        Copy(source, src, target, dst);
    } else {
        Stretch(source, src, target, dst);
    }
}

}  // namespace trans
