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
// stored pixel x = 0 in the upright pixels, and the index step from stored x to x + 1. This is the
// plain definition of every orientation; the pixel moves below give the same result faster.
struct RowPlacement {
    ptrdiff_t start;
    ptrdiff_t step;
};
RowPlacement PlaceStoredRow(int orientation, int storedWidth, int storedHeight, int y);

// For orientations 1..4, which keep stored rows as rows: the upright row the stored row y
// becomes, and whether it reads right to left there. Lets a decoder write rows in place.
struct RowTarget {
    int row;
    bool mirrored;
};
RowTarget TargetOfStoredRow(int orientation, int storedHeight, int y);

// Reverses the order of a row's pixels.
void MirrorRow(Pixel* row, int width);

// Rows a decoder should gather before handing them to PlaceStoredRows when the orientation swaps
// axes: each upright row then receives two whole cache lines per band.
constexpr int kPlacementBandRows = 32;

// Turned pictures of this many pixels and more go to memory through streaming stores.
constexpr size_t kStreamedPlacementPixels = size_t(1) << 23;

// Moves `count` stored rows, the first being stored row y0, into their places in the upright
// pixels (`upright` holds the whole upright picture). The rows follow each other in `rows`,
// storedWidth pixels each. Turns go through small square tiles, so reads and writes both walk
// memory mostly in order; any band height works, kPlacementBandRows suits caches best.
void PlaceStoredRows(int orientation, const Pixel* rows, int count, int y0, int storedWidth, int storedHeight,
                     Pixel* upright);

// The upright picture of a stored bitmap (a copy even for orientation 1).
Bitmap32 Reorient(const Bitmap32& stored, int orientation);

}  // namespace gfx::codec::detail
