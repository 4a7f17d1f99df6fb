#pragma once
// GIF frames: their see-through pixels take the background colour with alpha 0, so bilinear edges
// fade toward the background rather than toward black or an arbitrary key colour.

#include "gfx/bitmap32.h"
#include "gfx/compose/colorref.h"

namespace compose {

// For frames that mark transparency with a key colour: every pixel equal to the key (as an opaque
// pixel) becomes the background colour with alpha 0.
void ClearTransparentColour(gfx::Bitmap32& frame, ColorRef transparent, ColorRef backgroundColour,
                            const SystemColorLookup& systemColours = {});

// For frames whose transparent pixels already have alpha 0 (the GIF decoder's composed frames):
// those take the background colour; every other pixel becomes opaque.
void ClearTransparentPixels(gfx::Bitmap32& frame, ColorRef backgroundColour,
                            const SystemColorLookup& systemColours = {});

}  // namespace compose
