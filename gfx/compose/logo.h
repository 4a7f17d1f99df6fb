#pragma once
// The package's logo, stamped on every composed frame.

#include "gfx/bitmap32.h"
#include "gfx/compose/colorref.h"
#include "gfx/compose/placement.h"

namespace compose {

struct Logo {
    gfx::Bitmap32 bitmap;  // opaque except where the key colour was
    OverlayPlace place;
};

// The logo bitmap from its decoded picture: the picture over a fill of the key colour (opaque white
// for kNoColor), made opaque, then every pixel of exactly the key colour fully transparent (none
// when the key is kNoColor, so transparent parts of the file come out white).
gfx::Bitmap32 PrepareLogo(const gfx::Bitmap32& decoded, ColorRef keyColour, const SystemColorLookup& systemColours = {});

// Blends the logo, unscaled, at its place on the bitmap.
void StampLogo(gfx::Bitmap32& target, const Logo& logo);

}  // namespace compose
