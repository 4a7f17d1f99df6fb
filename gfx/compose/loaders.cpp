/*
 * Decodes byte buffers into masks, logos and item pictures, passing each decoded bitmap on to its
 * preparation step in the mask, logo or frame code.
 */
#include "gfx/compose/loaders.h"

#include "gfx/codec/decode.h"
#include "gfx/image_effects.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/logo.h"
#include "gfx/compose/mask.h"

namespace compose {

gfx::Bitmap32 LoadMask(std::span<const uint8_t> bytes, int kind) {
    auto decoded = gfx::codec::DecodePicture(bytes, MaskFileExtension(kind));
    // A mask that fails to decode gives an empty bitmap, not an error.
    if (!decoded) return {};
    return PrepareMask(decoded->bitmap, kind);
}

std::optional<gfx::Bitmap32> LoadLogo(std::span<const uint8_t> bytes, std::string_view extension, ColorRef keyColour,
                                      const SystemColorLookup& systemColours) {
    auto decoded = gfx::codec::DecodePicture(bytes, extension);
    if (!decoded) return std::nullopt;
    return PrepareLogo(decoded->bitmap, keyColour, systemColours);
}

gfx::Bitmap32 PreparePicture(gfx::codec::Picture decoded, unsigned imageFlags) {
    // Passing the bitmap by move picks the Bitmap32 overload, which runs the alpha-over-black pass
    // before the image effects.
    if (decoded.format != gfx::codec::PictureFormat::kJpeg) return PreparePicture(std::move(decoded.bitmap), imageFlags);
    gfx::ApplyImageEffects(decoded.bitmap, imageFlags);
    return std::move(decoded.bitmap);
}

}  // namespace compose
