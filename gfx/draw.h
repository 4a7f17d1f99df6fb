#pragma once
// Fills, copies and blended draws of 32-bit pictures.
//
// Every operation clips to both bitmaps: parts of a rectangle outside the source or the
// destination are skipped, nothing outside either bitmap is read or written.
//
// Blending rule (source-over with master alpha), per pixel, all in 8-bit integer arithmetic with
// div255(x) = x / 255 rounded to nearest:
//     a   = div255(source alpha * master alpha)
//     c'  = div255(source c * a + destination c * (255 - a))      for c in blue, green, red
//     A'  = div255(255 * a + destination alpha * (255 - a))       = a + div255(dst alpha * (255 - a))
// So colours mix as source * a + destination * (1 - a) whatever the destination's alpha, and the
// destination's alpha becomes the union of both coverages: an opaque destination stays opaque, a
// transparent one takes the source's effective alpha. a = 0 leaves the destination untouched and
// a = 255 copies the source pixel.

#include <cstddef>
#include <cstdint>

#include "gfx/bitmap32.h"
#include "gfx/rect.h"

namespace gfx {

// Every pixel := colour.
void Fill(Bitmap32& dst, Pixel colour);

// Pixels of rect (clipped to the bitmap) := colour.
void FillRect(Bitmap32& dst, const Rect& rect, Pixel colour);

// Opaque draw: copies srcRect of src, alpha included, to dst with its top-left corner at (x, y).
void Copy(Bitmap32& dst, int x, int y, const Bitmap32& src, const Rect& srcRect);
inline void Copy(Bitmap32& dst, int x, int y, const Bitmap32& src) { Copy(dst, x, y, src, src.bounds()); }

// Blended draw of srcRect of src onto dst at (x, y) by pixel alpha x master alpha (rule above).
void Blend(Bitmap32& dst, int x, int y, const Bitmap32& src, const Rect& srcRect, uint8_t masterAlpha = 255);
inline void Blend(Bitmap32& dst, int x, int y, const Bitmap32& src, uint8_t masterAlpha = 255) {
    Blend(dst, x, y, src, src.bounds(), masterAlpha);
}

// Weighted mix of two pictures: every channel, alpha included, := div255(a (255 - w) + b w) for
// the pixels of rect, in the coordinates all three bitmaps share (rect is clipped to each; dst may
// be a or b). With b opaque this is exactly what a copy of a with b blended over it at master
// alpha w gives, in one pass instead of two.
void Mix(Bitmap32& dst, const Bitmap32& a, const Bitmap32& b, const Rect& rect, uint8_t weight);
// The same with one colour in place of the picture a.
void Mix(Bitmap32& dst, Pixel a, const Bitmap32& b, const Rect& rect, uint8_t weight);
// The same mix on one row of n pixels, for pixels that live outside a Bitmap32 (dst may be a or b).
void MixRow(Pixel* dst, const Pixel* a, const Pixel* b, size_t n, uint8_t weight);

// Blended draw of one row of n pixels onto pixels that live outside a Bitmap32 (rule above).
void BlendRow(Pixel* dst, const Pixel* src, size_t n, uint8_t masterAlpha = 255);

// Nearest-pixel row: dst[j] := src[columns[j]] for j < n. Every column must lie in [0, srcWidth).
void GatherRow(Pixel* dst, const Pixel* src, int srcWidth, const int32_t* columns, size_t n);

// The blend rule for one pixel, as the bitmap operations apply it.
Pixel BlendPixel(Pixel dst, Pixel src, uint8_t masterAlpha = 255);

// dst[i] := src[i] for i < n; the two rows must not overlap. Same as memcpy, but a target that
// lies a few bytes past its source modulo 4096 is copied from the end: a forward copy then waits
// on every load for the store it seems to alias (the processor compares only the low 12 bits of
// the addresses), which made such rows three to four times slower than others here.
void CopyPixels(Pixel* dst, const Pixel* src, size_t n);

// One row copied with every alpha byte made 255: the same colours, opaque.
void CopyRowOpaque(Pixel* dst, const Pixel* src, size_t n);

// Sets the alpha byte of every pixel (of rect) to alpha; colours are kept.
void SetAlpha(Bitmap32& bmp, uint8_t alpha);
void SetAlpha(Bitmap32& bmp, const Rect& rect, uint8_t alpha);

}  // namespace gfx
