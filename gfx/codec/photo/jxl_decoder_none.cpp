// JPEG XL in a build without libjxl.
#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec::detail {

bool JpegXlBuiltIn() { return false; }
DecodeResult DecodeJpegXl(Bytes, const DecodeOptions&) { return NotBuiltIn(PhotoFormat::kJpegXl); }

}  // namespace gfx::codec::detail
