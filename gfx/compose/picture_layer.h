#pragma once
// The picture of an item drawn onto the frame, optionally cut out by a grey mask.

#include "gfx/bitmap32.h"
#include "gfx/rect.h"

namespace compose {

// Draws the picture stretched (bilinear) into `placement` of the target, which may reach beyond
// it. makeOpaque draws it as if every pixel's alpha were 255; otherwise it is blended by its alpha.
// With a mask, the mask is stretched into the same rectangle over black and its blue byte becomes
// the picture's alpha there: white shows the picture, black the target, and a grey mask gives
// opacity by brightness.
void DrawPictureLayer(const gfx::Bitmap32& picture, gfx::Bitmap32& target, const gfx::Rect& placement, bool makeOpaque,
                      const gfx::Bitmap32* mask);

// Every layer pixel's alpha := the blue byte of the mask layer's pixel at the same place (0 where
// the mask layer is smaller); colours stay.
void ApplyMaskAlpha(gfx::Bitmap32& layer, const gfx::Bitmap32& maskLayer);

}  // namespace compose
