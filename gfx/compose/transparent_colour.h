#pragma once
// GIF frames: the pixels of a frame's transparent colour become see-through.

#include "gfx/bitmap32.h"
#include "gfx/compose/colorref.h"

namespace compose {

// Every pixel equal to the transparent colour (as an opaque pixel) becomes the background colour
// with alpha 0, so bilinear edges fade toward the background rather than toward an arbitrary key.
void ClearTransparentColour(gfx::Bitmap32& frame, ColorRef transparent, ColorRef backgroundColour,
                            const SystemColorLookup& systemColours = {});

}  // namespace compose
