#pragma once
// Masks of picture items: grey pictures whose brightness is the picture's opacity.

#include <cstdint>
#include <string_view>

#include "gfx/bitmap32.h"

namespace compose {

// The kind byte of a mask record: 0 BMP, 1 PNG, any other value GIF.
enum MaskKind : int {
    kMaskBmp = 0,
    kMaskPng = 1,
    kMaskGif = 2,
};

// The file extension a mask of this kind is extracted and decoded with.
std::string_view MaskFileExtension(int kind);

// The mask bitmap from its decoded picture. A BMP is taken as decoded (a 32-bit file keeps its
// alpha); PNG and GIF masks are drawn over black and made opaque, so their transparent parts
// hide the picture.
gfx::Bitmap32 PrepareMask(const gfx::Bitmap32& decoded, int kind);

}  // namespace compose
