#pragma once
// Two portrait pictures sharing one landscape frame, side by side: each is composed in its half
// as it would be on a frame of that size (its size mode, its background, its caption), and the
// logo is stamped once over the whole frame.

#include "common/random.h"
#include "gfx/bitmap32.h"
#include "gfx/compose/frame.h"
#include "gfx/rect.h"

namespace photoframe {

struct PairSide {
    const gfx::Bitmap32* picture = nullptr;  // prepared still picture
    int ownWidth = 0;                        // its own size when decoded smaller (0: the bitmap's)
    int ownHeight = 0;
    int sizeMode = 0;
    const compose::OverlayText* caption = nullptr;
    // The half's own background (a blurred fill of this picture); none: the frame's background.
    const gfx::Bitmap32* background = nullptr;
};

// The halves of a frame: the left one is width / 2 wide, the right one the rest.
gfx::Rect LeftHalf(int width, int height);
gfx::Rect RightHalf(int width, int height);

struct ComposedPair {
    gfx::Bitmap32 frame;
    gfx::Rect leftPlacement;  // where each picture went, in frame coordinates
    gfx::Rect rightPlacement;
};

// `frame` gives the size, the frame's background, the logo and the text context; its picture
// fields are not used. Random size modes draw for the left half first.
ComposedPair ComposePair(const compose::FrameRequest& frame, const PairSide& left, const PairSide& right,
                         common::RandomSource& random);

}  // namespace photoframe
