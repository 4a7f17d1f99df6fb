#pragma once
// A focus point for pictures the manifest gives none: where the detail is. Cheap on purpose (a
// 64-pixel copy of the picture): drift only needs to zoom towards the busy part rather than into
// a plain sky or wall.

#include "gfx/bitmap32.h"
#include "gfx/photoframe/drift.h"

namespace photoframe {

// Fractions of the picture's width and height; the centre for a picture without detail.
PointF FindFocus(const gfx::Bitmap32& picture);

}  // namespace photoframe
