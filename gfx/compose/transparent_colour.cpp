/*
 * Gives a frame's see-through pixels the background colour at alpha 0, found by exact match with a
 * key colour or by zero alpha.
 */
#include "gfx/compose/transparent_colour.h"

namespace compose {

void ClearTransparentColour(gfx::Bitmap32& frame, ColorRef transparent, ColorRef backgroundColour,
                            const SystemColorLookup& systemColours) {
    const gfx::Pixel key = ToArgb(transparent, systemColours);
    const gfx::Pixel clear = ToArgb(backgroundColour, systemColours) & 0x00FFFFFFu;
    gfx::Pixel* p = frame.data();
    for (size_t i = 0, n = frame.byteSize() / sizeof(gfx::Pixel); i < n; ++i) {
        // The whole 32-bit value must match, alpha included.
        if (p[i] == key) p[i] = clear;
    }
}

void ClearTransparentPixels(gfx::Bitmap32& frame, ColorRef backgroundColour, const SystemColorLookup& systemColours) {
    const gfx::Pixel clear = ToArgb(backgroundColour, systemColours) & 0x00FFFFFFu;
    gfx::Pixel* p = frame.data();
    for (size_t i = 0, n = frame.byteSize() / sizeof(gfx::Pixel); i < n; ++i) {
        // Partly transparent pixels keep their colour but become fully opaque.
        p[i] = gfx::AlphaOf(p[i]) == 0 ? clear : (p[i] | 0xFF000000u);
    }
}

}  // namespace compose
