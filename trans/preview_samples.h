#pragma once
// The two sample pictures the configuration box's effect preview alternates between, drawn by
// code so the program carries no picture files: a sunny meadow and a sunset over the sea.

#include "gfx/bitmap32.h"

namespace trans {

// 0: the first sample (the meadow), anything else: the second (the sunset). Both are
// kPreviewWidth x kPreviewHeight and opaque.
gfx::Bitmap32 PreviewSample(int which);

}  // namespace trans
