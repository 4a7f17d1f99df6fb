/*
 * Composes two pictures side by side: each half is composed as a frame of its own size with its
 * side's settings and copied in, and the logo is stamped once over the whole frame afterwards.
 */
#include "gfx/photoframe/portrait_pair.h"

#include "gfx/compose/logo.h"
#include "gfx/draw.h"

namespace photoframe {

gfx::Rect LeftHalf(int width, int height) { return {0, 0, width / 2, height}; }
// Example: width 1921 gives a left half 960 wide and a right half 961.
gfx::Rect RightHalf(int width, int height) { return {width / 2, 0, width, height}; }

namespace {

gfx::Rect ComposeHalf(const compose::FrameRequest& frame, const PairSide& side, const gfx::Rect& half,
                      gfx::Bitmap32& target, common::RandomSource& random) {
    gfx::Bitmap32 background;
    if (!side.background) {
        background.SetSize(half.width(), half.height());
        // Without a side background the half gets the matching region of the frame's background.
        if (frame.background) gfx::Copy(background, 0, 0, *frame.background, half);
    }
    compose::FrameRequest r;
    r.width = half.width();
    r.height = half.height();
    r.background = side.background ? side.background : &background;
    r.text = frame.text;
    r.sizeMode = side.sizeMode;
    r.ownWidth = side.ownWidth;
    r.ownHeight = side.ownHeight;
    r.caption = side.caption;
    // An empty bitmap is passed when a side has no picture, as ComposeFrame takes a reference.
    static const gfx::Bitmap32 kNoPicture;
    compose::ComposedFrame composed =
        compose::ComposeFrame(r, side.picture ? *side.picture : kNoPicture, random);
    gfx::Copy(target, half.left, half.top, composed.frame);
    return gfx::Offset(composed.placement, half.left, half.top);
}

}  // namespace

ComposedPair ComposePair(const compose::FrameRequest& frame, const PairSide& left, const PairSide& right,
                         common::RandomSource& random) {
    ComposedPair out;
    out.frame.SetSize(frame.width, frame.height);
    // The left half is composed first, so random draws go to it before the right.
    out.leftPlacement = ComposeHalf(frame, left, LeftHalf(frame.width, frame.height), out.frame, random);
    out.rightPlacement = ComposeHalf(frame, right, RightHalf(frame.width, frame.height), out.frame, random);
    if (frame.logo) compose::StampLogo(out.frame, *frame.logo);
    return out;
}

}  // namespace photoframe
