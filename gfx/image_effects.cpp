/*
 * Applies in-place pixel effects chosen by flag bits, running mirror, then flip, then greyscale.
 */
#include "gfx/image_effects.h"

#include <algorithm>

namespace gfx {

void MirrorRows(Bitmap32& bmp) {
    for (int y = 0; y < bmp.height(); ++y) std::reverse(bmp.row(y), bmp.row(y) + bmp.width());
}

void ReverseRowOrder(Bitmap32& bmp) {
    // Swaps rows pairwise from both ends, so an odd height's middle row stays put.
    for (int top = 0, bottom = bmp.height() - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(bmp.row(top), bmp.row(top) + bmp.width(), bmp.row(bottom));
    }
}

void Greyscale(Bitmap32& bmp) {
    Pixel* p = bmp.data();
    const size_t n = size_t(bmp.width()) * size_t(bmp.height());
    for (size_t i = 0; i < n; ++i) {
        // For example, blue 200, green 100 and red 50 give a tenfold value of 1250 and a grey of
        // 125 in all three channels.
        const Pixel g = GreyLevel(p[i]);
        p[i] = (p[i] & 0xFF000000u) | (g << 16) | (g << 8) | g;
    }
}

void ApplyImageEffects(Bitmap32& bmp, unsigned flags) {
    if (flags & kEffectMirror) MirrorRows(bmp);
    if (flags & kEffectUpsideDown) ReverseRowOrder(bmp);
    if (flags & kEffectGreyscale) Greyscale(bmp);
}

}  // namespace gfx
