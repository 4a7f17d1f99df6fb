#pragma once
// Scanline loops behind gfx/draw.h and gfx/stretch.h (internal to core_gfx).
//
// Each implementation fills one table; all tables compute bit-identical results, defined by the
// reference loops in kernels_ref.cpp. Every loop works on one row of n pixels; pointers need no
// alignment.

#include <cstddef>
#include <cstdint>

#include "gfx/bitmap32.h"

namespace gfx::detail {

// x / 255 rounded to nearest, exact for 0 <= x <= 65025 + 255 (no ties exist: 255 is odd).
constexpr uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// One channel of the weighted mix every loop is built from: div255(a * (255 - w) + b * w).
constexpr uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) { return Div255(a * (255 - w) + b * w); }

// The weights of a horizontal linear tap as the SIMD loops load them: the bytes (255 - w, w)
// four times, one pair per channel.
constexpr uint64_t TapPattern(uint8_t w) { return 0x0001000100010001ull * (uint64_t(w) << 8 | uint64_t(255 - w)); }

struct Kernels {
    // dst[i] := source-over of src[i] onto dst[i] with the master alpha (rule of gfx/draw.h).
    void (*blend)(Pixel* dst, const Pixel* src, size_t n, unsigned master);
    // dst[i] := Mix(a[i], b[i], w) per channel, alpha included. dst may be a or b.
    void (*lerp)(Pixel* dst, const Pixel* a, const Pixel* b, size_t n, unsigned w);
    // dst[j] := Mix(src[index[j]], src[index[j] + 1], weight[j]) per channel; pattern[j] is
    // TapPattern(weight[j]). src holds srcCount pixels; src[index[j] + 1] must be one of them.
    void (*scaleRow)(Pixel* dst, const Pixel* src, size_t srcCount, const int32_t* index, const uint8_t* weight,
                     const uint64_t* pattern, size_t n);
    // Box filter down the columns: dst[i] := per channel (sum over t < count of rows[t][i] x
    // weight[t] + 16384) >> 15. The weights are positive and sum to 32768.
    void (*boxColumns)(Pixel* dst, const Pixel* const* rows, const int16_t* weight, int count, size_t n);
    // Box filter along a row: dst[j] := per channel (sum over k < count[j] of
    // src[first[j] + k] x weight[offset[j] + k] + 16384) >> 15, weights as above.
    void (*boxRow)(Pixel* dst, const Pixel* src, const int32_t* first, const int32_t* count, const uint32_t* offset,
                   const int16_t* weight, size_t n);
    // dst[j] := src[index[j]] for j < n, a nearest-pixel row. Every index lies in [0, srcCount).
    void (*gatherRow)(Pixel* dst, const Pixel* src, size_t srcCount, const int32_t* index, size_t n);
};

// The box sum of one pixel's channels, rounded from 1/32768 units.
constexpr Pixel BoxRound(const uint32_t (&sum)[4]) {
    return ((sum[0] + 16384) >> 15) | (((sum[1] + 16384) >> 15) << 8) | (((sum[2] + 16384) >> 15) << 16) |
           (((sum[3] + 16384) >> 15) << 24);
}
inline void BoxAdd(uint32_t (&sum)[4], Pixel p, uint32_t w) {
    for (int c = 0; c < 4; ++c) sum[c] += ((p >> (8 * c)) & 0xFF) * w;
}

extern const Kernels kReferenceKernels;
extern const Kernels kSse2Kernels;
extern const Kernels kAvx2Kernels;
extern const Kernels kAvx512Kernels;

// The table of the path chosen by SetPixelPath.
const Kernels& ActiveKernels();

}  // namespace gfx::detail
