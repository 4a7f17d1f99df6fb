#pragma once
// Two-colour gradient backgrounds.

#include "gfx/bitmap32.h"
#include "gfx/rect.h"

namespace compose {

// Gradient kinds by number, as the background styles name them.
enum GradientKind : int {
    kGradientHorizontal = 0,         // colour 1 at the left, colour 2 at the right
    kGradientVertical = 1,           // top to bottom
    kGradientEllipses = 2,           // concentric ellipses, outside to centre
    kGradientRectangles = 3,         // concentric rectangles, border to centre
    kGradientMirroredVertical = 4,   // top and bottom edges to the middle row
    kGradientMirroredHorizontal = 5, // left and right edges to the middle column
    kGradientSweep = 10,             // angular sweep from the centre along the four edges
    kGradientDiagonal = 12,          // quadrilaterals closing on the bottom-left/top-right diagonal
};

// The kind a background style 1..8 paints; -1 for any other style.
int GradientKindForStyle(int style);

// Colour of band n of N between two colours: per channel c1 + MulDiv(n, c2 - c1, N). Opaque.
gfx::Pixel BandColour(gfx::Pixel colour1, gfx::Pixel colour2, int n, int N);

// Paints the kind over (0, 0, area.right, area.bottom) of the canvas, later bands over earlier
// ones. A kind that is not listed above (only an out-of-range style gives one) paints colour 1.
void PaintGradient(gfx::Bitmap32& canvas, int kind, gfx::Pixel colour1, const gfx::Rect& area, gfx::Pixel colour2);

}  // namespace compose
