// AVX2 scanline loops, compiled for AVX2 here only and used only when the processor reports it.
// Same results as kernels_ref.cpp.
//
// The mix a * (255 - w) + b * w is one unsigned-by-signed byte multiply-add (vpmaddubsw): the
// weights are the unsigned bytes and the pixels are biased by -128 into signed bytes, so
//     (255 - w) (a - 128) + w (b - 128) = a (255 - w) + b w - 32640,
// which lies in -32640..32385 and never saturates. Adding 32768 restores the sum plus the 128 of
// the rounding, and a high multiply by 257 divides by 255.
#include <immintrin.h>

#include "gfx/kernels.h"

#pragma GCC push_options
#pragma GCC target("avx2")

namespace gfx::detail {
namespace {

inline __m256i Load(const Pixel* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
inline void Store(Pixel* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The constants of Mix8, made once per loop. The empty asm statements hide their values from
// the compiler, which otherwise rebuilds them inside the loop from scalar moves and broadcasts.
struct MixConstants {
    __m256i bias = _mm256_set1_epi8(char(0x80));
    __m256i round = _mm256_set1_epi16(short(0x8000));
    __m256i c257 = _mm256_set1_epi16(257);
    MixConstants() { asm("" : "+x"(bias), "+x"(round), "+x"(c257)); }
};

// Mixes 8 pixels a (weight 255 - w) and b (weight w). wlo holds the byte pairs (255 - w, w) for
// pixels 0, 1 and 4, 5 (the unpacklo halves of each 128-bit lane), whi for pixels 2, 3 and 6, 7.
inline __m256i Mix8(__m256i a, __m256i b, __m256i wlo, __m256i whi, const MixConstants& k) {
    a = _mm256_xor_si256(a, k.bias);
    b = _mm256_xor_si256(b, k.bias);
    const __m256i lo = _mm256_maddubs_epi16(wlo, _mm256_unpacklo_epi8(a, b));
    const __m256i hi = _mm256_maddubs_epi16(whi, _mm256_unpackhi_epi8(a, b));
    return _mm256_packus_epi16(_mm256_mulhi_epu16(_mm256_add_epi16(lo, k.round), k.c257),
                               _mm256_mulhi_epu16(_mm256_add_epi16(hi, k.round), k.c257));
}

// The byte pair (255 - w, w) in every 16-bit lane.
inline __m256i PairWeights(unsigned w) { return _mm256_set1_epi16(short((w << 8) | (255 - w))); }

// The loop is made twice so that the master alpha test leaves it: at 255 an opaque block is a
// plain copy, below it the same weight (the master alpha, div255(255 m) = m) for all pixels.
template <bool kFullMaster>
void BlendLoop(Pixel* dst, const Pixel* src, size_t n, unsigned master) {
    const __m256i alphaMask = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i opaqueWeights = PairWeights(master);
    const __m256i m = _mm256_set1_epi32(int(master));
    const MixConstants k;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = Load(src + i);
        if (_mm256_testc_si256(s, alphaMask)) {  // all opaque
            Store(dst + i, kFullMaster ? s : Mix8(Load(dst + i), s, opaqueWeights, opaqueWeights, k));
            continue;
        }
        if (_mm256_testz_si256(s, alphaMask)) continue;  // all transparent
        __m256i a = _mm256_srli_epi32(s, 24);
        if (!kFullMaster) {
            a = _mm256_mulhi_epu16(_mm256_add_epi32(_mm256_mullo_epi16(a, m), _mm256_set1_epi32(128)),
                                   _mm256_set1_epi32(257));
        }
        // The pair (255 - a, a) as one 16-bit value: (a << 8) | (255 - a) = 255 (a + 1).
        __m256i w = _mm256_mullo_epi16(_mm256_add_epi32(a, _mm256_set1_epi32(1)), _mm256_set1_epi32(255));
        w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
        const __m256i sOpaque = _mm256_or_si256(s, alphaMask);
        Store(dst + i, Mix8(Load(dst + i), sOpaque, _mm256_unpacklo_epi32(w, w), _mm256_unpackhi_epi32(w, w), k));
    }
    kReferenceKernels.blend(dst + i, src + i, n - i, master);
}

void BlendAvx2(Pixel* dst, const Pixel* src, size_t n, unsigned master) {
    if (master == 255) {
        BlendLoop<true>(dst, src, n, master);
    } else {
        BlendLoop<false>(dst, src, n, master);
    }
}

void LerpAvx2(Pixel* dst, const Pixel* a, const Pixel* b, size_t n, unsigned w) {
    const __m256i weights = PairWeights(w);
    const MixConstants k;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) Store(dst + i, Mix8(Load(a + i), Load(b + i), weights, weights, k));
    kReferenceKernels.lerp(dst + i, a + i, b + i, n - i, w);
}

// Eight pixels from the 8 (or 16) source pixels at src: lane k of the result is src[offset[k]].
// vpermd reads the low three bits of each offset, so offsets of 8..15 pick from the second eight.
template <bool kSixteen>
inline __m256i Pick(const Pixel* src, __m256i offset, __m256i fromSecond) {
    const __m256i first = _mm256_permutevar8x32_epi32(Load(src), offset);
    if (!kSixteen) return first;
    return _mm256_blendv_epi8(first, _mm256_permutevar8x32_epi32(Load(src + 8), offset), fromSecond);
}

// Eight destination pixels whose taps start within the 8 (or 16) source pixels from src[base]:
// the left and right pixels of every tap picked out of two loads each instead of eight loads, then
// one mix as the lerp does, with each pixel's own weights.
template <bool kSixteen>
inline __m256i ScaleEight(const Pixel* src, int32_t base, __m256i offset, __m256i fromSecond, const uint64_t* pattern,
                          const MixConstants& k) {
    const __m256i left = Pick<kSixteen>(src + base, offset, fromSecond);
    const __m256i right = Pick<kSixteen>(src + base + 1, offset, fromSecond);
    // Mix8 wants the weights of pixels 0, 1 | 4, 5 and 2, 3 | 6, 7.
    const __m256i p0 = Load(reinterpret_cast<const Pixel*>(pattern));
    const __m256i p1 = Load(reinterpret_cast<const Pixel*>(pattern + 4));
    return Mix8(left, right, _mm256_permute2x128_si256(p0, p1, 0x20), _mm256_permute2x128_si256(p0, p1, 0x31), k);
}

void ScaleRowAvx2(Pixel* dst, const Pixel* src, size_t srcCount, const int32_t* index, const uint8_t* weight,
                  const uint64_t* pattern, size_t n) {
    const MixConstants k;
    const __m256i seven = _mm256_set1_epi32(7);
    const __m256i fifteen = _mm256_set1_epi32(15);
    const __m256i zero = _mm256_setzero_si256();
    size_t j = 0;
    for (; j + 8 <= n; j += 8) {
        const int32_t base = index[j];
        const __m256i offset = _mm256_sub_epi32(Load(reinterpret_cast<const Pixel*>(index + j)), _mm256_set1_epi32(base));
        const __m256i fromSecond = _mm256_cmpgt_epi32(offset, seven);
        const __m256i behind = _mm256_cmpgt_epi32(zero, offset);
        const bool inOrder = _mm256_testz_si256(behind, behind);
        // Enlargements and slight reductions (a drift's zoom) read within 8 pixels, reductions
        // down to 1 / 2 within 16; the last group reads only as far as the source goes.
        if (inOrder && _mm256_testz_si256(fromSecond, fromSecond) && size_t(base) + 9 <= srcCount) {
            Store(dst + j, ScaleEight<false>(src, base, offset, fromSecond, pattern + j, k));
            continue;
        }
        const __m256i beyond = _mm256_cmpgt_epi32(offset, fifteen);
        if (inOrder && _mm256_testz_si256(beyond, beyond) && size_t(base) + 17 <= srcCount) {
            Store(dst + j, ScaleEight<true>(src, base, offset, fromSecond, pattern + j, k));
            continue;
        }
        kReferenceKernels.scaleRow(dst + j, src, srcCount, index + j, weight + j, pattern + j, 8);
    }
    kReferenceKernels.scaleRow(dst + j, src, srcCount, index + j, weight + j, pattern + j, n - j);
}

void BoxColumnsAvx2(Pixel* dst, const Pixel* const* rows, const int16_t* weight, int count, size_t n) {
    const __m256i zero = _mm256_setzero_si256();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
        for (int t = 0; t < count; t += 2) {
            const bool pair = t + 1 < count;
            const __m256i a = Load(rows[t] + i);
            const __m256i b = pair ? Load(rows[t + 1] + i) : zero;
            const __m256i w = _mm256_set1_epi32(int(uint32_t(uint16_t(weight[t])) | uint32_t(pair ? weight[t + 1] : 0) << 16));
            const __m256i alo = _mm256_unpacklo_epi8(a, zero), blo = _mm256_unpacklo_epi8(b, zero);
            const __m256i ahi = _mm256_unpackhi_epi8(a, zero), bhi = _mm256_unpackhi_epi8(b, zero);
            s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(_mm256_unpacklo_epi16(alo, blo), w));
            s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(_mm256_unpackhi_epi16(alo, blo), w));
            s2 = _mm256_add_epi32(s2, _mm256_madd_epi16(_mm256_unpacklo_epi16(ahi, bhi), w));
            s3 = _mm256_add_epi32(s3, _mm256_madd_epi16(_mm256_unpackhi_epi16(ahi, bhi), w));
        }
        const __m256i round = _mm256_set1_epi32(16384);
        const auto finish = [&](__m256i s) { return _mm256_srli_epi32(_mm256_add_epi32(s, round), 15); };
        // Per 128-bit lane the unpacks and packs undo each other, so pixels keep their order.
        const __m256i lo = _mm256_packs_epi32(finish(s0), finish(s1));
        const __m256i hi = _mm256_packs_epi32(finish(s2), finish(s3));
        Store(dst + i, _mm256_packus_epi16(lo, hi));
    }
    for (; i < n; ++i) {
        uint32_t sum[4] = {0, 0, 0, 0};
        for (int t = 0; t < count; ++t) BoxAdd(sum, rows[t][i], uint32_t(weight[t]));
        dst[i] = BoxRound(sum);
    }
}

// Along a row the taps of one pixel are few; the SSE2 loop is as fast.
void BoxRowAvx2(Pixel* dst, const Pixel* src, const int32_t* first, const int32_t* count, const uint32_t* offset,
                const int16_t* weight, size_t n) {
    kSse2Kernels.boxRow(dst, src, first, count, offset, weight, n);
}

// Four pixels at a time when their sources lie within eight neighbouring pixels (any enlargement,
// and reductions down to about 1 / 2.3): one load and one permutation instead of four loads.
void GatherRowAvx2(Pixel* dst, const Pixel* src, size_t srcCount, const int32_t* index, size_t n) {
    const __m128i seven = _mm_set1_epi32(7);
    const __m128i zero = _mm_setzero_si128();
    size_t j = 0;
    for (; j + 4 <= n; j += 4) {
        const int32_t base = index[j];
        // The source lines a few groups on: the rows are read from memory.
        _mm_prefetch(reinterpret_cast<const char*>(src + base) + 1024, _MM_HINT_T0);
        const __m128i offsets =
            _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(index + j)), _mm_set1_epi32(base));
        const __m128i outside = _mm_or_si128(_mm_cmpgt_epi32(offsets, seven), _mm_cmpgt_epi32(zero, offsets));
        if (_mm_movemask_epi8(outside) != 0 || size_t(base) + 8 > srcCount) {
            for (size_t k = j; k < j + 4; ++k) dst[k] = src[index[k]];
            continue;
        }
        const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + base));
        const __m256i picked = _mm256_permutevar8x32_epi32(eight, _mm256_castsi128_si256(offsets));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + j), _mm256_castsi256_si128(picked));
    }
    for (; j < n; ++j) dst[j] = src[index[j]];
}

}  // namespace

const Kernels kAvx2Kernels{BlendAvx2, LerpAvx2, ScaleRowAvx2, BoxColumnsAvx2, BoxRowAvx2, GatherRowAvx2};

}  // namespace gfx::detail

#pragma GCC pop_options
