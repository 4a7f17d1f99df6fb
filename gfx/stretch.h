#pragma once
// Stretched draws of a source rectangle into a destination rectangle of another size.
//
// Sampling is centred: destination pixel j of a rectangle n pixels wide samples the source at
// position (j + 0.5) * m / n - 0.5 for a source rectangle m pixels wide (the same vertically), so
// equal sizes copy exactly and an enlarged picture is not shifted by half a pixel. Nothing is
// read outside the source rectangle: samples beyond its edge repeat the edge pixel.
//
// Linear filter: bilinear between the two nearest source pixels, with 8-bit weights and each
// pass rounded, w in 0..255 from the fraction of the position:
//     p = div255(left * (255 - w) + right * w)   per channel, alpha included.
// The vertical pass runs first, the horizontal one on its result. Where the source is more than
// twice the destination's size in a direction, that direction instead averages every source
// pixel the destination pixel covers, weighted by the covered area (a box filter), so large
// photos reduced to the screen do not drop rows or columns and do not shimmer.
//
// Nearest filter (the plain stretched copy): destination pixel j takes source pixel
// floor((j + 0.5) * m / n), the source pixel under its centre.
//
// The destination rectangle may stick out of the destination bitmap (only the visible part is
// computed, with the geometry of the whole rectangle); the source rectangle is first clipped to
// the source bitmap. Empty rectangles draw nothing.

#include <cstdint>

#include "gfx/bitmap32.h"
#include "gfx/rect.h"

namespace gfx {

enum class Filter { Nearest, Linear };

// Opaque writes the stretched pixels, alpha included; Blend composes them onto the destination by
// the blending rule of gfx/draw.h with the master alpha.
enum class DrawMode { Opaque, Blend };

struct StretchStyle {
    Filter filter = Filter::Linear;
    DrawMode mode = DrawMode::Opaque;
    uint8_t masterAlpha = 255;
};

void Stretch(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const Rect& srcRect, StretchStyle style = {});

}  // namespace gfx
