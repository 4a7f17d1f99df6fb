#include "gfx/codec/orientation.h"

namespace gfx::codec::detail {

int NormaliseOrientation(int orientation) { return orientation >= 1 && orientation <= 8 ? orientation : 1; }

bool OrientationSwapsAxes(int orientation) { return NormaliseOrientation(orientation) >= 5; }

RowPlacement PlaceStoredRow(int orientation, int storedWidth, int storedHeight, int y) {
    const ptrdiff_t sw = storedWidth, sh = storedHeight, yy = y;
    // Upright width: sw for 1..4, sh for 5..8 (the stored rows become columns).
    switch (NormaliseOrientation(orientation)) {
        case 2: return {yy * sw + sw - 1, -1};
        case 3: return {(sh - 1 - yy) * sw + sw - 1, -1};
        case 4: return {(sh - 1 - yy) * sw, 1};
        case 5: return {yy, sh};
        case 6: return {sh - 1 - yy, sh};
        case 7: return {(sw - 1) * sh + sh - 1 - yy, -sh};
        case 8: return {(sw - 1) * sh + yy, -sh};
        default: return {yy * sw, 1};
    }
}

Bitmap32 Reorient(const Bitmap32& stored, int orientation) {
    const bool swap = OrientationSwapsAxes(orientation);
    Bitmap32 upright(swap ? stored.height() : stored.width(), swap ? stored.width() : stored.height(), 0);
    if (upright.empty()) return upright;
    Pixel* out = upright.data();
    for (int y = 0; y < stored.height(); ++y) {
        const RowPlacement place = PlaceStoredRow(orientation, stored.width(), stored.height(), y);
        const Pixel* in = stored.row(y);
        ptrdiff_t at = place.start;
        for (int x = 0; x < stored.width(); ++x, at += place.step) out[at] = in[x];
    }
    return upright;
}

}  // namespace gfx::codec::detail
