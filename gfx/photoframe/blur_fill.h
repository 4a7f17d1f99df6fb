#pragma once
// A soft fill behind a picture that leaves bars: the picture itself scaled to cover the frame,
// blurred strongly and darkened, so a portrait photo on a wide screen sits on its own colours
// instead of between two black bars.
//
// The blur works on a copy reduced to a sixteenth of the frame's size (three passes of a box
// blur, close to a Gaussian), which is enlarged bilinearly at the end: the cost is one pass over
// the picture to reduce it and one over the frame, whatever the blur's reach.

#include "gfx/bitmap32.h"

namespace photoframe {

struct BlurFillStyle {
    int reduction = 16;       // the blurred copy is the frame's size divided by this
    double reach = 0.06;      // box radius as a fraction of the blurred copy's longer side
    int passes = 3;
    uint8_t brightness = 128;  // the fill's colours x brightness / 255
};

// The fill of a frame of width x height from a prepared (opaque) picture; opaque black when the
// picture is empty.
gfx::Bitmap32 BlurFill(const gfx::Bitmap32& picture, int width, int height, const BlurFillStyle& style = {});

// The part of the picture that covers a frame of width x height, centred: the largest rectangle
// of the frame's shape inside the picture.
gfx::Rect CoverCrop(int pictureWidth, int pictureHeight, int width, int height);

// Three-pass box blur of radius r (pixels) along rows then columns, edges repeated; in place.
void BoxBlur(gfx::Bitmap32& bitmap, int radius, int passes);

}  // namespace photoframe
