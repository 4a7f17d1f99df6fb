#pragma once
// The image effects an item can ask for, applied to its picture before placement.

#include <cstdint>

#include "gfx/bitmap32.h"

namespace gfx {

// Flag bits of an item's image effects, applied in this order.
enum ImageEffectFlag : unsigned {
    kEffectMirror = 1,      // reverse every row (left-right mirror)
    kEffectUpsideDown = 2,  // reverse the order of the rows
    kEffectGreyscale = 4,   // grey by GreyLevel, alpha kept
};

void ApplyImageEffects(Bitmap32& bmp, unsigned flags);

void MirrorRows(Bitmap32& bmp);
void ReverseRowOrder(Bitmap32& bmp);
void Greyscale(Bitmap32& bmp);

// round(0.3 * blue + 0.6 * green + 0.1 * red) with the weights taken as exact decimals and ties
// going to the even neighbour. Blue carries 0.3 and red 0.1 on purpose.
constexpr uint8_t GreyLevel(Pixel p) {
    // Ten times the grey value is an exact integer; rounding it is then exact too.
    const unsigned tenfold = 3u * BlueOf(p) + 6u * GreenOf(p) + RedOf(p);
    unsigned q = tenfold / 10u;
    const unsigned r = tenfold % 10u;
    if (r > 5u || (r == 5u && (q & 1u))) ++q;
    return uint8_t(q);
}

}  // namespace gfx
