// Builds without the Windows picture services: icons and metafiles have no decoder here.
#include "gfx/codec/decoders.h"

namespace gfx::codec::detail {

DecodeResult DecodeWithSystem(Bytes, PictureFormat format, const DecodeOptions&) {
    return Fail(format, "unsupported format in this build");
}

}  // namespace gfx::codec::detail
