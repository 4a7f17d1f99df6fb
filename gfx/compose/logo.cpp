/*
 * Builds a colour-keyed logo bitmap and blends it onto frames at its overlay place.
 */
#include "gfx/compose/logo.h"

#include "gfx/draw.h"

namespace compose {

gfx::Bitmap32 PrepareLogo(const gfx::Bitmap32& decoded, ColorRef keyColour, const SystemColorLookup& systemColours) {
    const gfx::Pixel key = ToArgb(keyColour, systemColours);
    // Transparent parts of the file show this key-colour fill. Once SetAlpha makes them opaque,
    // they equal the key exactly and are cleared below.
    gfx::Bitmap32 logo(decoded.width(), decoded.height(), key);
    gfx::Blend(logo, 0, 0, decoded);
    gfx::SetAlpha(logo, 255);
    if (keyColour != kNoColor) {
        gfx::Pixel* p = logo.data();
        for (size_t i = 0, n = logo.byteSize() / sizeof(gfx::Pixel); i < n; ++i) {
            if (p[i] == key) p[i] = 0;
        }
    }
    return logo;
}

void StampLogo(gfx::Bitmap32& target, const Logo& logo) {
    // An empty logo draws nothing.
    if (logo.bitmap.empty()) return;
    const gfx::Rect r = PlaceOverlay(target.width(), target.height(), logo.bitmap.width(), logo.bitmap.height(), logo.place);
    gfx::Blend(target, r.left, r.top, logo.bitmap);
}

}  // namespace compose
