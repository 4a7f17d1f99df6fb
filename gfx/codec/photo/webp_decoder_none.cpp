// WebP in a build without libwebp.
#include "gfx/codec/photo/photo_decoders.h"

namespace gfx::codec::detail {

bool WebpBuiltIn() { return false; }
DecodeResult DecodeWebp(Bytes, const DecodeOptions&) { return NotBuiltIn(PhotoFormat::kWebp); }
Result<AnimationInfo> DecodeWebpAnimation(Bytes, const DecodeOptions&, const FrameSink&) {
    return Result<AnimationInfo>::Fail(NotBuiltIn(PhotoFormat::kWebp).error());
}

}  // namespace gfx::codec::detail
