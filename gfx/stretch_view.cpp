#include "gfx/stretch_view.h"

#include <algorithm>
#include <cmath>

#include "gfx/draw.h"
#include "gfx/kernels.h"

namespace gfx {
namespace {

constexpr size_t kPixelsPerCacheLine = 64 / sizeof(Pixel);
constexpr size_t kPrefetchPixels = 256;  // a kilobyte of the next row per piece of this one

// The two source pixels of a sample at `position` along an axis of `size` pixels and the weight
// of the second, 0..255; the second always exists (a one-pixel axis has the caller repeat it).
void Tap(double position, int size, int32_t& first, uint8_t& weight) {
    if (position <= 0) {
        first = 0;
        weight = 0;
        return;
    }
    if (position >= double(size - 1)) {
        first = size - 2;
        weight = 255;
        return;
    }
    const double whole = std::floor(position);
    first = int32_t(whole);
    weight = uint8_t(std::lround((position - whole) * 255.0));
}

}  // namespace

void StretchView(PixelRows dst, const Rect& dstRect, const Bitmap32& src, const ViewPlacement& view,
                 ViewScratch& scratch) {
    const Rect vis = Intersect(dstRect, dst.bounds());
    if (vis.empty() || src.empty()) return;
    const size_t n = size_t(vis.width());
    // A one-pixel-wide or -high source has no second pixel to mix with: a doubled copy does, and
    // gives the same samples.
    if (src.width() == 1 || src.height() == 1) {
        Bitmap32 doubled(std::max(2, src.width()), std::max(2, src.height()));
        for (int y = 0; y < doubled.height(); ++y)
            for (int x = 0; x < doubled.width(); ++x)
                doubled.at(x, y) = src.at(std::min(x, src.width() - 1), std::min(y, src.height() - 1));
        StretchView(dst, dstRect, doubled, view, scratch);
        return;
    }

    const detail::Kernels& k = detail::ActiveKernels();
    scratch.index.resize(n);
    scratch.weight.resize(n);
    scratch.pattern.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double sx = view.originX + (double(vis.left - dstRect.left) + double(i) + 0.5) * view.stepX - 0.5;
        Tap(sx, src.width(), scratch.index[i], scratch.weight[i]);
        scratch.pattern[i] = detail::TapPattern(scratch.weight[i]);
    }
    // Only the source columns the taps reach are mixed vertically.
    const int32_t c0 = scratch.index.front() < scratch.index.back() ? scratch.index.front() : scratch.index.back();
    const int32_t c1 = std::max(scratch.index.front(), scratch.index.back()) + 2;
    for (int32_t& i : scratch.index) i -= c0;
    const size_t lineWidth = size_t(c1 - c0);
    scratch.line.resize(lineWidth);

    for (int y = vis.top; y < vis.bottom; ++y) {
        const double sy = view.originY + (y - dstRect.top + 0.5) * view.stepY - 0.5;
        int32_t r0;
        uint8_t w;
        Tap(sy, src.height(), r0, w);
        const Pixel* a = src.row(r0) + c0;
        const Pixel* in = a;
        if (w == 255) {
            in = src.row(r0 + 1) + c0;
        } else if (w != 0) {
            // A frame's source is larger than the caches: the row the next destination row
            // brings in is fetched a piece ahead of its use, while this one is mixed.
            const Pixel* b = src.row(r0 + 1) + c0;
            const Pixel* next = src.row(std::min(r0 + 2, src.height() - 1)) + c0;
            for (size_t i = 0; i < lineWidth; i += kPrefetchPixels) {
                const size_t piece = std::min(kPrefetchPixels, lineWidth - i);
                for (size_t p = 0; p < piece; p += kPixelsPerCacheLine) __builtin_prefetch(next + i + p);
                k.lerp(scratch.line.data() + i, a + i, b + i, piece, w);
            }
            in = scratch.line.data();
        }
        k.scaleRow(dst.row(y) + vis.left, in, lineWidth, scratch.index.data(), scratch.weight.data(), scratch.pattern.data(), n);
    }
}

}  // namespace gfx
