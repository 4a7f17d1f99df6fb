#pragma once
// Turning stored pixels upright by an EXIF/TIFF orientation value (1..8, as in the TIFF tag: 1 rows
// top to bottom, columns left to right; 6 the stored rows are the upright picture's right-hand
// columns, so the picture must turn 90 degrees clockwise; ...). Unknown values count as 1.

#include <cstddef>

#include "gfx/bitmap32.h"

namespace gfx::codec::detail {

int NormaliseOrientation(int orientation);
// Orientations 5..8 swap width and height.
bool OrientationSwapsAxes(int orientation);

// Where the stored row y lands in an upright bitmap of `uprightWidth` pixels per row: index of the
// stored pixel x = 0 in the upright pixels, and the index step from stored x to x + 1. Writing one
// row through this is the whole rotation, so decoders that produce rows turn pictures in one pass.
struct RowPlacement {
    ptrdiff_t start;
    ptrdiff_t step;
};
RowPlacement PlaceStoredRow(int orientation, int storedWidth, int storedHeight, int y);

// The upright picture of a stored bitmap (a copy even for orientation 1).
Bitmap32 Reorient(const Bitmap32& stored, int orientation);

}  // namespace gfx::codec::detail
