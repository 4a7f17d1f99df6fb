#pragma once
// What stays still on top of a moving picture (logo, caption), captured once so that each frame
// only blends it where something is.
//
// The overlays are drawn once over opaque black and once over opaque white: their difference
// gives every pixel's coverage, and the black result its colour already scaled by that coverage.
// This holds for whatever the drawing does (boxes, shadows, smoothed text) as long as it blends
// by coverage, so the frames need no knowledge of how the overlays were made.

#include <functional>
#include <vector>

#include "gfx/bitmap32.h"
#include "gfx/pixel_rows.h"
#include "gfx/rect.h"

namespace photoframe {

class OverlayLayer {
public:
    OverlayLayer() = default;

    // `draw` draws the overlays onto a frame of width x height (it is called twice).
    static OverlayLayer Capture(int width, int height, const std::function<void(gfx::Bitmap32&)>& draw);

    bool empty() const { return tiles_.empty(); }

    // Blends the overlays onto the part `within` of a frame of the captured size.
    void BlendOnto(gfx::PixelRows frame, const gfx::Rect& within) const;
    void BlendOnto(gfx::Bitmap32& frame, const gfx::Rect& within) const { BlendOnto(gfx::PixelRows::Of(frame), within); }

private:
    gfx::Bitmap32 premultiplied_;  // alpha: coverage; colours: colour x coverage / 255
    std::vector<gfx::Rect> tiles_;  // the squares of the frame where some coverage is
};

}  // namespace photoframe
