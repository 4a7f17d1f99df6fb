#include <algorithm>
#include <cstring>

#include "gfx/region.h"

namespace gfx {
namespace {

// Calls fn(y, left, right) for every span of the region row by row, cut to the rectangle.
template <class Fn>
void ForEachSpan(const Region& region, const Rect& clip, Fn fn) {
    for (const Region::Band& b : region.bands()) {
        const int top = std::max(b.top, clip.top);
        const int bottom = std::min(b.bottom, clip.bottom);
        if (top >= bottom) continue;
        const auto s = region.spans(b);
        for (size_t i = 0; i < s.size(); i += 2) {
            const int left = std::max(s[i], clip.left);
            const int right = std::min(s[i + 1], clip.right);
            if (left >= right) continue;
            for (int y = top; y < bottom; ++y) fn(y, left, right);
        }
    }
}

}  // namespace

void FillRegion(Bitmap32& dst, const Region& region, Pixel colour) {
    ForEachSpan(region, dst.bounds(), [&](int y, int left, int right) { std::fill(dst.row(y) + left, dst.row(y) + right, colour); });
}

void CopyRegion(Bitmap32& dst, const Bitmap32& src, const Region& region) {
    if (&dst == &src) return;  // every pixel would be copied onto itself
    ForEachSpan(region, Intersect(dst.bounds(), src.bounds()), [&](int y, int left, int right) {
        std::memcpy(dst.row(y) + left, src.row(y) + left, size_t(right - left) * sizeof(Pixel));
    });
}

}  // namespace gfx
