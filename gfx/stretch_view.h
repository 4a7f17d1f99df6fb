#pragma once
// A stretched view whose source position and scale are fractional: a slow pan or zoom moves by
// fractions of a pixel per frame, and a whole-pixel source rectangle would make it move in steps.
//
// Destination pixel (x, y) of dstRect samples the source at
//     (originX + (x - dstRect.left + 0.5) * stepX - 0.5,  originY + (y - dstRect.top + 0.5) * stepY - 0.5)
// bilinearly with 8-bit weights (the linear filter of gfx/stretch.h: vertical pass first, each
// pass rounded), samples beyond the source's edge repeating the edge pixel. Steps above 2 would
// skip source pixels: reduce such a source first (gfx::Stretch box-filters).
// Only the part of dstRect inside dst is written, opaque, alpha included.

#include <cstdint>
#include <vector>

#include "gfx/bitmap32.h"
#include "gfx/pixel_rows.h"
#include "gfx/rect.h"

namespace gfx {

struct ViewPlacement {
    double originX = 0;  // source position of the destination rectangle's top-left edge
    double originY = 0;
    double stepX = 1;    // source pixels per destination pixel
    double stepY = 1;
};

// Buffers a caller keeps from one frame to the next so that drawing a frame allocates nothing.
struct ViewScratch {
    std::vector<int32_t> index;
    std::vector<uint8_t> weight;
    std::vector<uint64_t> pattern;
    std::vector<Pixel> line;
};

void StretchView(PixelRows dst, const Rect& dstRect, const Bitmap32& src, const ViewPlacement& view,
                 ViewScratch& scratch);
inline void StretchView(Bitmap32& dst, const Rect& dstRect, const Bitmap32& src, const ViewPlacement& view,
                        ViewScratch& scratch) {
    StretchView(PixelRows::Of(dst), dstRect, src, view, scratch);
}

}  // namespace gfx
