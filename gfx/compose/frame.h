#pragma once
// One screen frame of a picture item: background, the placed picture (masked, with its image
// effects), logo and caption. A pure function of its inputs, shared by the saver, the builder's
// renderer and the benchmarks.

#include "gfx/bitmap32.h"
#include "gfx/compose/caption.h"
#include "gfx/compose/colorref.h"
#include "gfx/compose/logo.h"
#include "common/random.h"
#include "gfx/rect.h"

namespace compose {

// The picture of a still item at its own size: the decoded colours over black (transparent parts
// of the file stay black), made opaque, then the image effects (gfx::ImageEffectFlag bits). Works
// in place on the decoded bitmap, which is large for photos.
gfx::Bitmap32 PreparePicture(gfx::Bitmap32 decoded, unsigned imageFlags);

// The picture of a GIF item from its first composed frame (transparent pixels with alpha 0, as the
// GIF decoder composes them). A transparent GIF keeps those pixels see-through, coloured with the
// background colour; any other GIF is made opaque. Then the image effects.
gfx::Bitmap32 PrepareGifPicture(gfx::Bitmap32 firstFrame, bool transparent, ColorRef backgroundColour,
                                unsigned imageFlags, const SystemColorLookup& systemColours = {});

struct FrameRequest {
    int width = 0;   // the window's client size
    int height = 0;
    const gfx::Bitmap32* background = nullptr;  // drawn at (0, 0); black where it is missing
    const Logo* logo = nullptr;
    TextContext text;

    bool isGif = false;  // GIF pictures keep their transparency
    int sizeMode = 0;    // the item's own mode, or the setting when the item has none
    // The picture's own size when it was decoded smaller than that (0: the bitmap's size). The
    // place follows the own size, so a picture shrunk while decoding lands where the whole one would.
    int ownWidth = 0;
    int ownHeight = 0;
    const gfx::Bitmap32* mask = nullptr;
    const OverlayText* caption = nullptr;
};

struct ComposedFrame {
    gfx::Bitmap32 frame;
    gfx::Rect placement;  // where the picture went; GIF animation draws later frames there
};

// The frame for a prepared picture; a still picture is drawn opaque. The placement is the only use
// of `random` (random size modes). The frame is drawn in `recycled`'s memory when it has enough
// (hand back the last frame of this size so a show of photos does not allocate one per item).
ComposedFrame ComposeFrame(const FrameRequest& request, const gfx::Bitmap32& picture, common::RandomSource& random,
                           gfx::Bitmap32 recycled = {});

// What later GIF frames are drawn over: the background with logo and caption, no picture.
gfx::Bitmap32 ComposeBackdrop(const FrameRequest& request);

}  // namespace compose
