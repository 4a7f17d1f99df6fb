#include "gfx/draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gfx/kernels.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gfx {
namespace {

// The part of a draw of srcRect at (x, y) that lies inside both bitmaps: its destination
// rectangle and the source pixel of its top-left corner. 64-bit sums so that far-away positions
// cannot overflow.
struct Blit {
    Rect dst;
    int srcX = 0;
    int srcY = 0;
};

bool ClipBlit(const Bitmap32& dst, int x, int y, const Bitmap32& src, const Rect& srcRect, Blit& out) {
    const Rect s = Intersect(srcRect, src.bounds());
    if (s.empty()) return false;
    const int64_t dx = int64_t(x) + (s.left - int64_t(srcRect.left));
    const int64_t dy = int64_t(y) + (s.top - int64_t(srcRect.top));
    const int64_t left = std::max<int64_t>(dx, 0), top = std::max<int64_t>(dy, 0);
    const int64_t right = std::min<int64_t>(dx + s.width(), dst.width());
    const int64_t bottom = std::min<int64_t>(dy + s.height(), dst.height());
    if (right <= left || bottom <= top) return false;
    out.dst = {int(left), int(top), int(right), int(bottom)};
    out.srcX = int(s.left + (left - dx));
    out.srcY = int(s.top + (top - dy));
    return true;
}

#if defined(__SSE2__)
// A target up to this many bytes past its source (modulo 4096) is copied from the end. Measured
// here: glibc's memcpy of 15 KB rows took 3 to 4 times as long at 4 to 28 bytes as at other
// distances; the window leaves room for copies that move wider blocks.
constexpr uintptr_t kAliasWindow = 64;
// Below this a copy is too short to matter.
constexpr size_t kAliasMinBytes = 256;

// 64 bytes, all loaded before any is stored.
void CopyBlock64(unsigned char* dst, const unsigned char* src) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 32));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 48));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 16), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 32), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 48), d);
}

// Copies blocks of 64 bytes from the last to the first (bytes >= 64): no load comes after a
// store to an address it seems to alias. A tail shorter than a block goes first, as the last 64
// bytes, overlapping the block before it.
void CopyBackward(unsigned char* dst, const unsigned char* src, size_t bytes) {
    size_t at = bytes - bytes % 64;
    if (at < bytes) CopyBlock64(dst + bytes - 64, src + bytes - 64);
    while (at > 0) {
        at -= 64;
        CopyBlock64(dst + at, src + at);
    }
}
#endif

}  // namespace

void CopyPixels(Pixel* dst, const Pixel* src, size_t n) {
    const size_t bytes = n * sizeof(Pixel);
#if defined(__SSE2__)
    const uintptr_t ahead = (reinterpret_cast<uintptr_t>(dst) - reinterpret_cast<uintptr_t>(src)) & 4095;
    if (bytes >= kAliasMinBytes && ahead != 0 && ahead < kAliasWindow) {
        CopyBackward(reinterpret_cast<unsigned char*>(dst), reinterpret_cast<const unsigned char*>(src), bytes);
        return;
    }
#endif
    if (bytes > 0) std::memcpy(dst, src, bytes);
}

void Fill(Bitmap32& dst, Pixel colour) { std::fill(dst.data(), dst.data() + size_t(dst.width()) * dst.height(), colour); }

void FillRect(Bitmap32& dst, const Rect& rect, Pixel colour) {
    const Rect r = Intersect(rect, dst.bounds());
    for (int y = r.top; y < r.bottom; ++y) std::fill(dst.row(y) + r.left, dst.row(y) + r.right, colour);
}

// A draw of a bitmap onto itself reads from a copy of the part it needs, so overlapping
// rectangles give the same result as two distinct bitmaps.
static Bitmap32 SourcePart(const Bitmap32& src, Blit& b) {
    Bitmap32 part(b.dst.width(), b.dst.height());
    Copy(part, 0, 0, src, Rect::FromSize(b.srcX, b.srcY, b.dst.width(), b.dst.height()));
    b.srcX = b.srcY = 0;
    return part;
}

void Copy(Bitmap32& dst, int x, int y, const Bitmap32& src, const Rect& srcRect) {
    Blit b;
    if (!ClipBlit(dst, x, y, src, srcRect, b)) return;
    if (&dst == &src) {
        const Bitmap32 part = SourcePart(src, b);
        Copy(dst, b.dst.left, b.dst.top, part);
        return;
    }
    for (int row = 0; row < b.dst.height(); ++row) {
        CopyPixels(dst.row(b.dst.top + row) + b.dst.left, src.row(b.srcY + row) + b.srcX, size_t(b.dst.width()));
    }
}

void Blend(Bitmap32& dst, int x, int y, const Bitmap32& src, const Rect& srcRect, uint8_t masterAlpha) {
    if (masterAlpha == 0) return;
    Blit b;
    if (!ClipBlit(dst, x, y, src, srcRect, b)) return;
    if (&dst == &src) {
        const Bitmap32 part = SourcePart(src, b);
        Blend(dst, b.dst.left, b.dst.top, part, masterAlpha);
        return;
    }
    const detail::Kernels& k = detail::ActiveKernels();
    for (int row = 0; row < b.dst.height(); ++row) {
        k.blend(dst.row(b.dst.top + row) + b.dst.left, src.row(b.srcY + row) + b.srcX, size_t(b.dst.width()), masterAlpha);
    }
}

void Mix(Bitmap32& dst, const Bitmap32& a, const Bitmap32& b, const Rect& rect, uint8_t weight) {
    const Rect r = Intersect(Intersect(Intersect(rect, dst.bounds()), a.bounds()), b.bounds());
    if (r.empty()) return;
    const detail::Kernels& k = detail::ActiveKernels();
    for (int y = r.top; y < r.bottom; ++y) {
        k.lerp(dst.row(y) + r.left, a.row(y) + r.left, b.row(y) + r.left, size_t(r.width()), weight);
    }
}

void Mix(Bitmap32& dst, Pixel a, const Bitmap32& b, const Rect& rect, uint8_t weight) {
    const Rect r = Intersect(Intersect(rect, dst.bounds()), b.bounds());
    if (r.empty()) return;
    const std::vector<Pixel> colour(size_t(r.width()), a);  // one row, read from the cache
    const detail::Kernels& k = detail::ActiveKernels();
    for (int y = r.top; y < r.bottom; ++y) {
        k.lerp(dst.row(y) + r.left, colour.data(), b.row(y) + r.left, size_t(r.width()), weight);
    }
}

void MixRow(Pixel* dst, const Pixel* a, const Pixel* b, size_t n, uint8_t weight) {
    detail::ActiveKernels().lerp(dst, a, b, n, weight);
}

void BlendRow(Pixel* dst, const Pixel* src, size_t n, uint8_t masterAlpha) {
    if (masterAlpha != 0) detail::ActiveKernels().blend(dst, src, n, masterAlpha);
}

void GatherRow(Pixel* dst, const Pixel* src, int srcWidth, const int32_t* columns, size_t n) {
    detail::ActiveKernels().gatherRow(dst, src, size_t(std::max(0, srcWidth)), columns, n);
}

Pixel BlendPixel(Pixel dst, Pixel src, uint8_t masterAlpha) {
    detail::kReferenceKernels.blend(&dst, &src, 1, masterAlpha);
    return dst;
}

void CopyRowOpaque(Pixel* dst, const Pixel* src, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] = src[i] | 0xFF000000u;
}

void SetAlpha(Bitmap32& bmp, uint8_t alpha) { SetAlpha(bmp, bmp.bounds(), alpha); }

void SetAlpha(Bitmap32& bmp, const Rect& rect, uint8_t alpha) {
    const Rect r = Intersect(rect, bmp.bounds());
    const Pixel a = Pixel(alpha) << 24;
    for (int y = r.top; y < r.bottom; ++y) {
        Pixel* p = bmp.row(y);
        for (int x = r.left; x < r.right; ++x) p[x] = (p[x] & 0x00FFFFFFu) | a;
    }
}

}  // namespace gfx
