/*
 * Writes pixels along a region's spans. ForEachSpan cuts the bands to a rectangle and makes one
 * call per row and span. FillRegion uses those calls to set a colour, and CopyRegion uses them to
 * copy source pixels into a bitmap or into raw rows.
 */
#include <algorithm>

#include "gfx/draw.h"
#include "gfx/region.h"

namespace gfx {
namespace {

// Calls fn(y, left, right) for every span of the region row by row, top to bottom, cut to the
// rectangle.
template <class Fn>
void ForEachSpan(const Region& region, const Rect& clip, Fn fn) {
    for (const Region::Band& b : region.bands()) {
        if (b.bottom <= clip.top) continue;
        // Bands run from top to bottom, so no band after this one reaches the clip.
        if (b.top >= clip.bottom) break;
        const int top = std::max(b.top, clip.top);
        const int bottom = std::min(b.bottom, clip.bottom);
        const auto s = region.spans(b);
        for (int y = top; y < bottom; ++y) {
            for (size_t i = 0; i < s.size(); i += 2) {
                const int left = std::max(s[i], clip.left);
                const int right = std::min(s[i + 1], clip.right);
                if (left < right) fn(y, left, right);
            }
        }
    }
}

}  // namespace

void FillRegion(Bitmap32& dst, const Region& region, Pixel colour) {
    ForEachSpan(region, dst.bounds(), [&](int y, int left, int right) { std::fill(dst.row(y) + left, dst.row(y) + right, colour); });
}

void CopyRegion(Bitmap32& dst, const Bitmap32& src, const Region& region) {
    if (&dst == &src) return;  // every pixel would be copied onto itself
    CopyRegion(dst.data(), dst.width(), dst.height(), src, region, dst.bounds());
}

void CopyRegion(Pixel* dst, int width, int height, const Bitmap32& src, const Region& region, const Rect& clip) {
    if (!dst || dst == src.data()) return;
    // Cut to both the destination and the source so that both row pointers stay inside their
    // bitmaps; y and left are then non-negative.
    const Rect limit = Intersect(Intersect(clip, Rect{0, 0, width, height}), src.bounds());
    ForEachSpan(region, limit, [&](int y, int left, int right) {
        // The offset is formed in size_t so that y * width cannot overflow int.
        CopyPixels(dst + size_t(y) * size_t(width) + size_t(left), src.row(y) + left, size_t(right - left));
    });
}

}  // namespace gfx
