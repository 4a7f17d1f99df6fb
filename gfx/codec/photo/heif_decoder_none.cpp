// HEIC/HEIF and AVIF in a build without libheif.
#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec::detail {

bool HeifBuiltIn() { return false; }
DecodeResult DecodeHeif(Bytes, const DecodeOptions&) { return NotBuiltIn(PhotoFormat::kHeif); }
std::optional<JpegPhoto> HeifToJpeg(Bytes, const JpegPhotoWork&) { return std::nullopt; }

}  // namespace gfx::codec::detail
