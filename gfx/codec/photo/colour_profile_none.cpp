// Colour profiles in a build without lcms2: no decoder here hands one over.
#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec::detail {

void ConvertProfileToSrgb(Bitmap32&, Bytes) {}

}  // namespace gfx::codec::detail
