/*
 * Maps mask kinds to decoder extensions and turns decoded masks into bitmaps.
 */
#include "gfx/compose/mask.h"

#include "gfx/draw.h"

namespace compose {

std::string_view MaskFileExtension(int kind) {
    switch (kind) {
        case kMaskBmp:
            return ".bmp";
        case kMaskPng:
            return ".png";
        default:
            return ".gif";
    }
}

gfx::Bitmap32 PrepareMask(const gfx::Bitmap32& decoded, int kind) {
    if (kind == kMaskBmp) return decoded;
    // The transparent black fill makes the file's transparent parts black, which hides the picture
    // there.
    gfx::Bitmap32 mask(decoded.width(), decoded.height(), 0);
    gfx::Blend(mask, 0, 0, decoded);
    gfx::SetAlpha(mask, 255);
    return mask;
}

}  // namespace compose
