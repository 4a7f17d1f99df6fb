#include "gfx/codec/orientation.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gfx/pixel_path.h"

namespace gfx::codec::detail {
namespace {

// The reference path moves pixels one by one by the definition; tests compare the fast moves
// with it.
bool UseDefinition() { return ActivePixelPath() == PixelPath::Reference; }

void PlaceByDefinition(int orientation, const Pixel* rows, int count, int y0, int sw, int sh, Pixel* upright) {
    for (int k = 0; k < count; ++k) {
        const RowPlacement place = PlaceStoredRow(orientation, sw, sh, y0 + k);
        const Pixel* in = rows + ptrdiff_t(k) * sw;
        ptrdiff_t at = place.start;
        for (int x = 0; x < sw; ++x, at += place.step) upright[at] = in[x];
    }
}

inline __m128i Load4(const Pixel* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store4(Pixel* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline __m128i Reverse4(__m128i v) { return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3)); }

void ReverseCopy(Pixel* dst, const Pixel* src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) Store4(dst + i, Reverse4(Load4(src + n - 4 - i)));
    for (; i < n; ++i) dst[i] = src[n - 1 - i];
}

// A store that bypasses the caches when kStream; `p` must then be 16-byte aligned.
template <bool kStream>
inline void Put4(Pixel* p, __m128i v) {
    if constexpr (kStream) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(p), v);
    } else {
        Store4(p, v);
    }
}

// d[j] + at := (s0[j], s1[j], s2[j], s3[j]) for j < 4: a 4 x 4 tile of pixels turned about its
// diagonal.
template <bool kStream>
inline void Transpose4(const Pixel* s0, const Pixel* s1, const Pixel* s2, const Pixel* s3, Pixel* const (&d)[4],
                       ptrdiff_t at) {
    const __m128i a = Load4(s0), b = Load4(s1), c = Load4(s2), e = Load4(s3);
    const __m128i ab01 = _mm_unpacklo_epi32(a, b), ab23 = _mm_unpackhi_epi32(a, b);
    const __m128i ce01 = _mm_unpacklo_epi32(c, e), ce23 = _mm_unpackhi_epi32(c, e);
    Put4<kStream>(d[0] + at, _mm_unpacklo_epi64(ab01, ce01));
    Put4<kStream>(d[1] + at, _mm_unpackhi_epi64(ab01, ce01));
    Put4<kStream>(d[2] + at, _mm_unpacklo_epi64(ab23, ce23));
    Put4<kStream>(d[3] + at, _mm_unpackhi_epi64(ab23, ce23));
}

// Orientations 5..8 for one band: stored row y becomes upright column y (or sh - 1 - y), stored
// column x upright row x (or sw - 1 - x). Going across the band in 4-column steps and down it in
// 4 x 4 tiles, every upright row gets the band's height of neighbouring pixels at once.
template <bool kStream>
void TurnBand(int orientation, const Pixel* rows, int count, int y0, int sw, int sh, Pixel* upright) {
    const bool columnsBackwards = orientation == 6 || orientation == 7;
    const bool rowsBackwards = orientation == 7 || orientation == 8;
    auto uprightRow = [&](int x) { return upright + ptrdiff_t(rowsBackwards ? sw - 1 - x : x) * sh; };
    auto uprightColumn = [&](int y) { return columnsBackwards ? sh - 1 - y : y; };
    const int tileRows = count & ~3, tileColumns = sw & ~3;
    for (int x = 0; x < tileColumns; x += 4) {
        Pixel* const d[4] = {uprightRow(x), uprightRow(x + 1), uprightRow(x + 2), uprightRow(x + 3)};
        for (int k = 0; k < tileRows; k += 4) {
            const Pixel* s = rows + ptrdiff_t(k) * sw + x;
            if (columnsBackwards) {
                Transpose4<kStream>(s + 3 * sw, s + 2 * sw, s + sw, s, d, uprightColumn(y0 + k + 3));
            } else {
                Transpose4<kStream>(s, s + sw, s + 2 * sw, s + 3 * sw, d, uprightColumn(y0 + k));
            }
        }
    }
    auto one = [&](int x, int k) { uprightRow(x)[uprightColumn(y0 + k)] = rows[ptrdiff_t(k) * sw + x]; };
    for (int k = 0; k < tileRows; ++k)
        for (int x = tileColumns; x < sw; ++x) one(x, k);
    for (int k = tileRows; k < count; ++k)
        for (int x = 0; x < sw; ++x) one(x, k);
}

}  // namespace

int NormaliseOrientation(int orientation) { return orientation >= 1 && orientation <= 8 ? orientation : 1; }

bool OrientationSwapsAxes(int orientation) { return NormaliseOrientation(orientation) >= 5; }

RowPlacement PlaceStoredRow(int orientation, int storedWidth, int storedHeight, int y) {
    const ptrdiff_t sw = storedWidth, sh = storedHeight, yy = y;
    // Upright width: sw for 1..4, sh for 5..8 (the stored rows become columns).
    switch (NormaliseOrientation(orientation)) {
        case 2: return {yy * sw + sw - 1, -1};
        case 3: return {(sh - 1 - yy) * sw + sw - 1, -1};
        case 4: return {(sh - 1 - yy) * sw, 1};
        case 5: return {yy, sh};
        case 6: return {sh - 1 - yy, sh};
        case 7: return {(sw - 1) * sh + sh - 1 - yy, -sh};
        case 8: return {(sw - 1) * sh + yy, -sh};
        default: return {yy * sw, 1};
    }
}

RowTarget TargetOfStoredRow(int orientation, int storedHeight, int y) {
    const int o = NormaliseOrientation(orientation);
    return {o == 3 || o == 4 ? storedHeight - 1 - y : y, o == 2 || o == 3};
}

void MirrorRow(Pixel* row, int width) {
    int left = 0, right = width;  // pixels [left, right) are still to swap
    if (!UseDefinition()) {
        for (; right - left >= 8; left += 4, right -= 4) {
            const __m128i a = Load4(row + left), b = Load4(row + right - 4);
            Store4(row + left, Reverse4(b));
            Store4(row + right - 4, Reverse4(a));
        }
    }
    std::reverse(row + left, row + right);
}

void PlaceStoredRows(int orientation, const Pixel* rows, int count, int y0, int storedWidth, int storedHeight,
                     Pixel* upright) {
    orientation = NormaliseOrientation(orientation);
    if (UseDefinition()) return PlaceByDefinition(orientation, rows, count, y0, storedWidth, storedHeight, upright);
    if (orientation >= 5) {
        // A turned picture bigger than the caches would only push the band out of them on its way
        // to memory; streaming stores write whole lines without reading them first. They need
        // every tile's upright rows and columns on 16-byte boundaries.
        const bool stream = size_t(storedWidth) * size_t(storedHeight) >= kStreamedPlacementPixels && storedHeight % 4 == 0 &&
                            y0 % 4 == 0 && reinterpret_cast<uintptr_t>(upright) % 16 == 0;
        for (int k = 0; k < count; k += kPlacementBandRows) {
            const Pixel* band = rows + ptrdiff_t(k) * storedWidth;
            const int bandRows = std::min(kPlacementBandRows, count - k);
            if (stream) {
                TurnBand<true>(orientation, band, bandRows, y0 + k, storedWidth, storedHeight, upright);
            } else {
                TurnBand<false>(orientation, band, bandRows, y0 + k, storedWidth, storedHeight, upright);
            }
        }
        // Streamed stores are weakly ordered: make them visible before the caller hands the
        // picture to another thread.
        if (stream) _mm_sfence();
        return;
    }
    for (int k = 0; k < count; ++k) {
        const RowTarget target = TargetOfStoredRow(orientation, storedHeight, y0 + k);
        const Pixel* in = rows + ptrdiff_t(k) * storedWidth;
        Pixel* out = upright + ptrdiff_t(target.row) * storedWidth;
        if (target.mirrored) {
            ReverseCopy(out, in, storedWidth);
        } else {
            std::memcpy(out, in, size_t(storedWidth) * sizeof(Pixel));
        }
    }
}

Bitmap32 Reorient(const Bitmap32& stored, int orientation) {
    const bool swap = OrientationSwapsAxes(orientation);
    Bitmap32 upright(swap ? stored.height() : stored.width(), swap ? stored.width() : stored.height(), 0);
    if (upright.empty()) return upright;
    PlaceStoredRows(orientation, stored.data(), stored.height(), 0, stored.width(), stored.height(), upright.data());
    return upright;
}

}  // namespace gfx::codec::detail
