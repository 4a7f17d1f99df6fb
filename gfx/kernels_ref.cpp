// The reference scanline loops: plain per-pixel code that defines what every fast path computes.
#include "gfx/kernels.h"

namespace gfx::detail {
namespace {

// Mixes each of the four 8-bit channels (shifts 0, 8, 16, 24) on its own and reassembles them, so
// one channel never carries into the next. w is the weight of b.
constexpr Pixel MixPixel(Pixel a, Pixel b, uint32_t w) {
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= Mix((a >> shift) & 0xFF, (b >> shift) & 0xFF, w) << shift;
    return out;
}

// The effective alpha is the source alpha scaled by master through Div255. At 0 the destination is
// left untouched, and at 255 the source is copied whole, alpha included.
void BlendRef(Pixel* dst, const Pixel* src, size_t n, unsigned master) {
    for (size_t i = 0; i < n; ++i) {
        const Pixel s = src[i];
        const uint32_t a = Div255(AlphaOf(s) * master);
        if (a == 0) continue;
        if (a == 255) {
            dst[i] = s;
            continue;
        }
        // The source counts as opaque in the alpha channel: A' = div255(255 a + A (255 - a)).
        dst[i] = MixPixel(dst[i], s | 0xFF000000u, a);
    }
}

void LerpRef(Pixel* dst, const Pixel* a, const Pixel* b, size_t n, unsigned w) {
    for (size_t i = 0; i < n; ++i) dst[i] = MixPixel(a[i], b[i], w);
}

// Each output reads src[index[j]] and the pixel after it, so every index must leave room for one
// more pixel. srcCount and pattern are not needed here.
void ScaleRowRef(Pixel* dst, const Pixel* src, size_t, const int32_t* index, const uint8_t* weight, const uint64_t*,
                 size_t n) {
    for (size_t j = 0; j < n; ++j) dst[j] = MixPixel(src[index[j]], src[index[j] + 1], weight[j]);
}

// Output pixel i is the weighted sum of pixel i of each of the count rows, gathered per channel by
// BoxAdd and rounded by BoxRound.
void BoxColumnsRef(Pixel* dst, const Pixel* const* rows, const int16_t* weight, int count, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < count; ++t) BoxAdd(sum, rows[t][i], uint32_t(weight[t]));
        dst[i] = BoxRound(sum);
    }
}

// Output pixel j takes count[j] consecutive source pixels from first[j], weighted from
// weight[offset[j]] on, so taps of any width share one weight array.
void BoxRowRef(Pixel* dst, const Pixel* src, const int32_t* first, const int32_t* count, const uint32_t* offset,
               const int16_t* weight, size_t n) {
    for (size_t j = 0; j < n; ++j) {
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int32_t k = 0; k < count[j]; ++k) BoxAdd(sum, src[first[j] + k], uint32_t(weight[offset[j] + k]));
        dst[j] = BoxRound(sum);
    }
}

void GatherRowRef(Pixel* dst, const Pixel* src, size_t, const int32_t* index, size_t n) {
    for (size_t j = 0; j < n; ++j) dst[j] = src[index[j]];
}

}  // namespace

// The order must match the Kernels fields: blend, lerp, scaleRow, boxColumns, boxRow, gatherRow.
// The faster tables call these entries for their tails.
const Kernels kReferenceKernels{BlendRef, LerpRef, ScaleRowRef, BoxColumnsRef, BoxRowRef, GatherRowRef};

}  // namespace gfx::detail
