// SSE2 scanline loops (every x86-64 processor has SSE2). Same results as kernels_ref.cpp.
//
// Channels are widened to 16 bits; a * (255 - w) + b * w <= 65025 fits, and div255 of it is
// ((x + 128) * 257) >> 16, one high multiply.
#include <emmintrin.h>

#include "gfx/kernels.h"

namespace gfx::detail {
namespace {

// x + 128 stays below 2^16 for x ≤ 65025. For example, x = 65025 gives 65153 × 257 = 16744321, and
// the high 16 bits of that are 255.
inline __m128i Div255Epu16(__m128i x) { return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257)); }

// Mixes 4 pixels a and b with per-channel 16-bit weights wlo (pixels 0, 1) and whi (pixels 2, 3)
// given for b; a gets 255 - w.
inline __m128i Mix4(__m128i a, __m128i b, __m128i wlo, __m128i whi) {
    // Unpacking with zero widens bytes to words. The low half holds the 8 channels of pixels 0 and
    // 1, and the high half those of pixels 2 and 3.
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    // Each product is at most 65025 and the sum is too, so unsigned 16-bit words hold it.
    // Div255Epu16 reads the words as unsigned, and its results of at most 255 pass packus
    // unchanged.
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(c255, wlo)),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wlo));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(c255, whi)),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), whi));
    return _mm_packus_epi16(Div255Epu16(lo), Div255Epu16(hi));
}

// Works on four pixels per step: fully opaque blocks take a shortcut, and the rest compute
// per-pixel effective alpha as BlendRef does.
void BlendSse2(Pixel* dst, const Pixel* src, size_t n, unsigned master) {
    const __m128i alphaMask = _mm_set1_epi32(int(0xFF000000u));
    // master sits in the low word of each 32-bit lane with a zero high word, which lets
    // mullo_epi16 scale the alpha in place.
    const __m128i m = _mm_set1_epi32(int(master));
    const __m128i opaqueWeight = _mm_set1_epi16(short(master));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // The compare sets all four bytes of each opaque pixel, so 0xFFFF means all four pixels
        // are opaque.
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), alphaMask));
        if (opaque == 0xFFFF) {
            // One weight for all four pixels: the master alpha (div255(255 m) = m).
            if (master != 255) {
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Mix4(d, s, opaqueWeight, opaqueWeight));
            } else {
                // At master 255 the mix would reproduce s, so s is stored directly.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            }
            continue;
        }
        // Moves the alpha to the low byte of each 32-bit lane and leaves zeros above it.
        __m128i a = _mm_srli_epi32(s, 24);
        if (master != 255) {
            // a * master fits the low 16 bits of each 32-bit lane; the high halves stay 0.
            a = _mm_mulhi_epu16(_mm_add_epi32(_mm_mullo_epi16(a, m), _mm_set1_epi32(128)), _mm_set1_epi32(257));
        }
        // A block is skipped only when all four effective alphas are 0, so the destination stays
        // as BlendRef leaves it.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) continue;
        // Copies the alpha into both words of each lane. The unpacks below then give every channel
        // word of pixels 0, 1 (and 2, 3) its own pixel's weight; for example, alpha 0x80 gives
        // four words of 0x80 per pixel.
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // The source alpha is forced to 255 before mixing, matching BlendRef.
        const __m128i out =
            Mix4(d, _mm_or_si128(s, alphaMask), _mm_unpacklo_epi32(a2, a2), _mm_unpackhi_epi32(a2, a2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
    // The last 0 to 3 pixels go to the reference loop.
    kReferenceKernels.blend(dst + i, src + i, n - i, master);
}

void LerpSse2(Pixel* dst, const Pixel* a, const Pixel* b, size_t n, unsigned w) {
    // The weight is the same in every channel word, and Mix4 gives it to b.
    const __m128i wv = _mm_set1_epi16(short(w));
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Mix4(va, vb, wv, wv));
    }
    kReferenceKernels.lerp(dst + i, a + i, b + i, n - i, w);
}

// Two destination pixels: the left/right source pairs interleaved per channel, multiplied by the
// (255 - w, w) word pairs and summed with one multiply-add, then div255 in the low halves.
inline __m128i ScaleTwo(const Pixel* src, const int32_t* index, const uint64_t* pattern) {
    const __m128i zero = _mm_setzero_si128();
    // Loads the left and right source pixels of a tap in one 8-byte read, the same two pixels
    // ScaleRowRef reads.
    const __m128i q0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + index[0]));
    const __m128i q1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src + index[1]));
    // Shifting by 4 brings the right pixel down, and interleaving then widening gives per-channel
    // word pairs (left, right).
    const __m128i p0 = _mm_unpacklo_epi8(_mm_unpacklo_epi8(q0, _mm_srli_si128(q0, 4)), zero);
    const __m128i p1 = _mm_unpacklo_epi8(_mm_unpacklo_epi8(q1, _mm_srli_si128(q1, 4)), zero);
    // Loads 16 bytes, which are the 8-byte patterns of both destination pixels; the low and high
    // halves are widened separately.
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
    // The multiply-add gives left × first weight + right × second weight for each channel of one
    // pixel, as one 32-bit value.
    const __m128i s0 = _mm_madd_epi16(p0, _mm_unpacklo_epi8(w, zero));
    const __m128i s1 = _mm_madd_epi16(p1, _mm_unpackhi_epi8(w, zero));
    const __m128i c128 = _mm_set1_epi32(128);
    const __m128i c257 = _mm_set1_epi32(257);
    // The sum plus 128 stays below 2^16, so its high word and that of c257 are 0. mulhi_epu16 then
    // yields the div255 result in the low word and 0 in the high word.
    const __m128i r0 = _mm_mulhi_epu16(_mm_add_epi32(s0, c128), c257);
    const __m128i r1 = _mm_mulhi_epu16(_mm_add_epi32(s1, c128), c257);
    // packs narrows the 32-bit results to words without clamping, since all are at most 255: pixel
    // 0's channels, then pixel 1's.
    return _mm_packs_epi32(r0, r1);
}

void ScaleRowSse2(Pixel* dst, const Pixel* src, size_t srcCount, const int32_t* index, const uint8_t* weight,
                  const uint64_t* pattern, size_t n) {
    size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const __m128i lo = ScaleTwo(src, index + j, pattern + j);
        const __m128i hi = ScaleTwo(src, index + j + 2, pattern + j + 2);
        // Narrows pixels j, j + 1 (lo) and j + 2, j + 3 (hi) to bytes in order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j), _mm_packus_epi16(lo, hi));
    }
    kReferenceKernels.scaleRow(dst + j, src, srcCount, index + j, weight + j, pattern + j, n - j);
}

// Box sums: pairs of taps are interleaved per channel as 16-bit words and summed with one
// multiply-add against the word pair (w0, w1); weights stay below 2^15 and sums below 2^24.
inline __m128i BoxFinish(__m128i sum) { return _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(16384)), 15); }

// The cast to uint16_t keeps a negative w0 from setting the high word. w0 multiplies the first of
// each word pair and w1 the second.
inline __m128i WeightPair(int16_t w0, int16_t w1) { return _mm_set1_epi32(int(uint32_t(uint16_t(w0)) | uint32_t(w1) << 16)); }

// Rows are taken two at a time. For an odd count, the last step pairs the final row with zeros and
// weight 0.
void BoxColumnsSse2(Pixel* dst, const Pixel* const* rows, const int16_t* weight, int count, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;  // pixels i .. i + 3
        for (int t = 0; t < count; t += 2) {
            const bool pair = t + 1 < count;
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + i));
            const __m128i b = pair ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t + 1] + i)) : zero;
            const __m128i w = WeightPair(weight[t], pair ? weight[t + 1] : 0);
            const __m128i alo = _mm_unpacklo_epi8(a, zero), blo = _mm_unpacklo_epi8(b, zero);
            const __m128i ahi = _mm_unpackhi_epi8(a, zero), bhi = _mm_unpackhi_epi8(b, zero);
            // Interleaving pixel 0's channel words of both rows gives one 32-bit sum a × w0 + b ×
            // w1 per channel. Likewise s1 holds pixel i + 1, s2 pixel i + 2 and s3 pixel i + 3.
            s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi16(alo, blo), w));
            s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi16(alo, blo), w));
            s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi16(ahi, bhi), w));
            s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi16(ahi, bhi), w));
        }
        // BoxFinish divides by 2^15 with rounding. For example, 200 × 32767 = 6553400 gives
        // (6553400 + 16384) >> 15 = 200. The two packs then saturate to 0..255.
        const __m128i lo = _mm_packs_epi32(BoxFinish(s0), BoxFinish(s1));
        const __m128i hi = _mm_packs_epi32(BoxFinish(s2), BoxFinish(s3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    // The last 0 to 3 pixels use the same per-pixel sum as BoxColumnsRef.
    for (; i < n; ++i) {
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < count; ++t) BoxAdd(sum, rows[t][i], uint32_t(weight[t]));
        dst[i] = BoxRound(sum);
    }
}

// Works on one destination pixel per step, with its taps taken two at a time.
void BoxRowSse2(Pixel* dst, const Pixel* src, const int32_t* first, const int32_t* count, const uint32_t* offset,
                const int16_t* weight, size_t n) {
    const __m128i zero = _mm_setzero_si128();
    for (size_t j = 0; j < n; ++j) {
        const Pixel* p = src + first[j];
        const int16_t* w = weight + offset[j];
        const int32_t c = count[j];
        __m128i sum = zero;
        int32_t k = 0;
        for (; k + 2 <= c; k += 2) {
            // Reads p[k] and p[k + 1] together, interleaved into channel word pairs and summed per
            // channel against (w[k], w[k + 1]).
            const __m128i q = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + k));
            const __m128i words = _mm_unpacklo_epi8(_mm_unpacklo_epi8(q, _mm_srli_si128(q, 4)), zero);
            sum = _mm_add_epi32(sum, _mm_madd_epi16(words, WeightPair(w[k], w[k + 1])));
        }
        // For an odd tap count, the last pixel is widened to one channel per 32-bit lane (zero
        // high word) and paired with weight 0.
        if (k < c) {
            const __m128i one = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[k])), zero), zero);
            sum = _mm_add_epi32(sum, _mm_madd_epi16(one, WeightPair(w[k], 0)));
        }
        const __m128i px = BoxFinish(sum);
        // The low 32 bits after both packs hold the finished pixel.
        dst[j] = Pixel(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(px, zero), zero)));
    }
}

// SSE2 has no pixel shuffle across a register that would pay here.
void GatherRowSse2(Pixel* dst, const Pixel* src, size_t, const int32_t* index, size_t n) {
    for (size_t j = 0; j < n; ++j) dst[j] = src[index[j]];
}

}  // namespace

// The order must match the Kernels fields. The AVX2 table takes boxRow from here.
const Kernels kSse2Kernels{BlendSse2, LerpSse2, ScaleRowSse2, BoxColumnsSse2, BoxRowSse2, GatherRowSse2};

}  // namespace gfx::detail
