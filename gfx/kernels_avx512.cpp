// AVX-512 (BW) loops for the two that a drifting picture runs on every pixel of every frame: the
// vertical mix of two source rows and the horizontal taps. The others are the AVX2 ones. Compiled
// for AVX-512 here only and used only when the processor and the system report it; same results
// as kernels_ref.cpp, by the same biased multiply-add as kernels_avx2.cpp:
//     (255 - w) (a - 128) + w (b - 128) + 32768 = a (255 - w) + b w + 128,
// then a high multiply by 257 divides by 255.
#include <immintrin.h>

#include "gfx/kernels.h"

#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw")

namespace gfx::detail {
namespace {

inline __m512i Load(const void* p) { return _mm512_loadu_si512(p); }
inline void Store(Pixel* p, __m512i v) { _mm512_storeu_si512(p, v); }

// The constants of Mix16, made once per loop (the empty asm keeps the compiler from rebuilding
// them inside it).
struct MixConstants {
    __m512i bias = _mm512_set1_epi8(char(0x80));
    __m512i round = _mm512_set1_epi16(short(0x8000));
    __m512i c257 = _mm512_set1_epi16(257);
    MixConstants() { asm("" : "+v"(bias), "+v"(round), "+v"(c257)); }
};

// Mixes 16 pixels a (weight 255 - w) and b (weight w). Per 128-bit lane of four pixels, wlo holds
// the byte pairs (255 - w, w) of its first two pixels and whi of its last two.
inline __m512i Mix16(__m512i a, __m512i b, __m512i wlo, __m512i whi, const MixConstants& k) {
    a = _mm512_xor_si512(a, k.bias);
    b = _mm512_xor_si512(b, k.bias);
    const __m512i lo = _mm512_maddubs_epi16(wlo, _mm512_unpacklo_epi8(a, b));
    const __m512i hi = _mm512_maddubs_epi16(whi, _mm512_unpackhi_epi8(a, b));
    return _mm512_packus_epi16(_mm512_mulhi_epu16(_mm512_add_epi16(lo, k.round), k.c257),
                               _mm512_mulhi_epu16(_mm512_add_epi16(hi, k.round), k.c257));
}

void LerpAvx512(Pixel* dst, const Pixel* a, const Pixel* b, size_t n, unsigned w) {
    const __m512i weights = _mm512_set1_epi16(short((w << 8) | (255 - w)));
    const MixConstants k;
    size_t i = 0;
    for (; i + 16 <= n; i += 16) Store(dst + i, Mix16(Load(a + i), Load(b + i), weights, weights, k));
    kAvx2Kernels.lerp(dst + i, a + i, b + i, n - i, w);
}

// Sixteen destination pixels at a time when their taps lie within 32 neighbouring source pixels
// (enlargements, and reductions down to 1 / 2, a drift's whole range): both pixels of every tap
// are picked out of the same two loads by one permutation each, instead of 32 loads.
void ScaleRowAvx512(Pixel* dst, const Pixel* src, size_t srcCount, const int32_t* index, const uint8_t* weight,
                    const uint64_t* pattern, size_t n) {
    const MixConstants k;
    const __m512i one = _mm512_set1_epi32(1);
    const __m512i last = _mm512_set1_epi32(30);
    const __m512i firstPairs = _mm512_setr_epi64(0, 1, 4, 5, 8, 9, 12, 13);
    const __m512i lastPairs = _mm512_setr_epi64(2, 3, 6, 7, 10, 11, 14, 15);
    size_t j = 0;
    for (; j + 16 <= n; j += 16) {
        const int32_t base = index[j];
        const __m512i offset = _mm512_sub_epi32(Load(index + j), _mm512_set1_epi32(base));
        // Unsigned: an offset below 0 counts as far beyond.
        if (_mm512_cmpgt_epu32_mask(offset, last) != 0 || size_t(base) + 32 > srcCount) {
            kAvx2Kernels.scaleRow(dst + j, src, srcCount, index + j, weight + j, pattern + j, 16);
            continue;
        }
        const __m512i near = Load(src + base);
        const __m512i far = Load(src + base + 16);
        const __m512i left = _mm512_permutex2var_epi32(near, offset, far);
        const __m512i right = _mm512_permutex2var_epi32(near, _mm512_add_epi32(offset, one), far);
        // The patterns of pixels 0-7 and 8-15, two pixels per lane, regrouped as Mix16 takes them.
        const __m512i p0 = Load(pattern + j);
        const __m512i p1 = Load(pattern + j + 8);
        Store(dst + j, Mix16(left, right, _mm512_permutex2var_epi64(p0, firstPairs, p1),
                             _mm512_permutex2var_epi64(p0, lastPairs, p1), k));
    }
    kAvx2Kernels.scaleRow(dst + j, src, srcCount, index + j, weight + j, pattern + j, n - j);
}

void BlendAvx512(Pixel* dst, const Pixel* src, size_t n, unsigned master) { kAvx2Kernels.blend(dst, src, n, master); }

void BoxColumnsAvx512(Pixel* dst, const Pixel* const* rows, const int16_t* weight, int count, size_t n) {
    kAvx2Kernels.boxColumns(dst, rows, weight, count, n);
}

void BoxRowAvx512(Pixel* dst, const Pixel* src, const int32_t* first, const int32_t* count, const uint32_t* offset,
                  const int16_t* weight, size_t n) {
    kAvx2Kernels.boxRow(dst, src, first, count, offset, weight, n);
}

void GatherRowAvx512(Pixel* dst, const Pixel* src, size_t srcCount, const int32_t* index, size_t n) {
    kAvx2Kernels.gatherRow(dst, src, srcCount, index, n);
}

}  // namespace

const Kernels kAvx512Kernels{BlendAvx512,      LerpAvx512,   ScaleRowAvx512,
                             BoxColumnsAvx512, BoxRowAvx512, GatherRowAvx512};

}  // namespace gfx::detail

#pragma GCC pop_options
