#pragma once
// Where a picture or an overlay goes on the frame.

#include "common/random.h"
#include "gfx/rect.h"

namespace compose {

// Size-and-position modes of pictures and videos.
enum SizeMode : int {
    kSizeFit = 0,             // fit, aspect kept (also enlarges), centred
    kSizeStretch = 1,         // whole frame
    kSizeOwnCentred = 2,      // own size, centred
    kSizeOwnRandom = 3,       // own size, random place
    kSizeFitBigCentred = 4,   // own size, fitted only when too big, centred
    kSizeFitBigRandom = 5,    // as 4 at a random place
};

// The largest centred rectangle of the content's aspect ratio inside an area of width x height;
// the whole area when any size is 0. The fitted side is rounded half to even.
gfx::Rect FitRect(int areaWidth, int areaHeight, int contentWidth, int contentHeight);

// The rectangle of a frame (width x height) that a picture of its own size covers in a size
// mode; it may reach beyond the frame. Any mode outside 0..5 fits and then places at random.
// Random modes draw from `random` in a fixed order: horizontal first, then vertical.
gfx::Rect PlacePicture(int mode, int frameWidth, int frameHeight, int pictureWidth, int pictureHeight,
                       common::RandomSource& random);

// Position codes of the logo and captions.
enum OverlayPosition : int {
    kTopLeft = 0,
    kTopRight = 1,
    kTopCentre = 2,
    kBottomLeft = 3,
    kBottomRight = 4,
    kBottomCentre = 5,
    kCentre = 6,  // also every other value
};

struct OverlayPlace {
    int position = kCentre;
    int marginX = 0;
    int marginY = 0;
};

// An overlay of the given size on a target: margins count from the named edges, and move a
// centred overlay right and down.
gfx::Rect PlaceOverlay(int targetWidth, int targetHeight, int overlayWidth, int overlayHeight, const OverlayPlace& place);

}  // namespace compose
