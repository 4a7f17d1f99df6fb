#pragma once
// Pictures, masks and the logo as the decoders give them. Mask and logo loading swallow decoding
// errors, as the show goes on without them: the result says what happened instead.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "gfx/bitmap32.h"
#include "gfx/codec/decode.h"
#include "gfx/compose/colorref.h"

namespace compose {

// The mask of a record of this kind (0 BMP, 1 PNG, else GIF). A mask that does not decode is an
// empty bitmap, which hides the picture it belongs to (the mask layer stays black).
gfx::Bitmap32 LoadMask(std::span<const uint8_t> bytes, int kind);

// The logo, keyed by its colour (see PrepareLogo); none when the file does not decode. The
// extension names the format the file was stored with.
std::optional<gfx::Bitmap32> LoadLogo(std::span<const uint8_t> bytes, std::string_view extension, ColorRef keyColour,
                                      const SystemColorLookup& systemColours = {});

// PreparePicture for a decoded item picture. JPEG has no transparency, so a photo skips the pass
// that would look for some: that pass alone reads the whole decoded picture once more.
gfx::Bitmap32 PreparePicture(gfx::codec::Picture decoded, unsigned imageFlags);

}  // namespace compose
