/*
 * Computes, one frame at a time, the rectangles of the two movers. TSlide shifts a clipped region
 * by an offset that grows each step, and works out per axis where the shifted content lands and
 * which part of it still shows. TFold moves a strip and clips it to the picture. Both keep
 * positions as doubles and round only when forming rectangles, so many small steps do not drift.
 * Call Step once per frame, then read the rectangles through the accessors.
 */
#include "trans/movers.h"

#include <algorithm>

#include "trans/rounding.h"

namespace trans {
namespace {

// One axis of a slide: where the region [lo, hi) shifted by `offset` lands, and which part of
// the region it shows there.
struct Span {
    int destLo, destHi, srcLo, srcHi;
    bool valid;
};

// Example on [10, 20): offset 3.4 gives d = Round(13.4) = 13, so dest [13, 20) and src [10, 17),
// the same 7 pixels. Offset -3.4 gives e = Round(16.6) = 17, so dest [10, 17) and src [13, 20).
// The span turns invalid once the content has moved past the region.
Span SlideSpan(double offset, int lo, int hi) {
    if (offset >= 0) {
        const int d = Round(lo + offset);
        return {d, hi, lo, hi - d + lo, hi >= d};
    }
    const int e = Round(hi + offset);
    return {lo, e, lo + hi - e, hi, e >= lo};
}

bool Between(double v, double lo, double hi) { return lo <= v && v <= hi; }

}  // namespace

TSlide::TSlide(int offsetX, int offsetY, int steps, double stepX, double stepY, gfx::Rect region, Surface picture,
               int pictureWidth, int pictureHeight)
    : stepsLeft_(steps),
      offsetX_(offsetX),
      offsetY_(offsetY),
      stepX_(stepX),
      stepY_(stepY),
      region_(region),
      picture_(picture) {
    // Clipping here keeps every source and destination later formed from the region inside the
    // picture.
    region_.left = std::clamp(region_.left, 0, pictureWidth);
    region_.right = std::clamp(region_.right, 0, pictureWidth);
    region_.top = std::clamp(region_.top, 0, pictureHeight);
    region_.bottom = std::clamp(region_.bottom, 0, pictureHeight);
}

bool TSlide::Step() {
    moved_ = stepsLeft_ > 0;
    if (!moved_) return false;
    --stepsLeft_;
    offsetX_ += stepX_;
    offsetY_ += stepY_;
    const Span h = SlideSpan(offsetX_, region_.left, region_.right);
    const Span v = SlideSpan(offsetY_, region_.top, region_.bottom);
    // If either axis has left its region, both rectangles are emptied, and FrameCanvas::Paint
    // passes no paint for an empty rectangle.
    if (h.valid && v.valid) {
        dest_ = {h.destLo, v.destLo, h.destHi, v.destHi};
        source_ = {h.srcLo, v.srcLo, h.srcHi, v.srcHi};
    } else {
        dest_ = source_ = gfx::Rect{};
    }
    return stepsLeft_ > 0;
}

TFold::TFold(int x, int y, int width, int height, int steps, double stepX, double stepY, int pictureWidth,
             int pictureHeight)
    : pictureWidth_(pictureWidth),
      pictureHeight_(pictureHeight),
      stepsLeft_(steps),
      x_(x),
      y_(y),
      width_(width),
      height_(height),
      stepX_(stepX),
      stepY_(stepY) {}

bool TFold::Step() {
    moved_ = stepsLeft_ > 0;
    if (!moved_) return false;
    --stepsLeft_;
    const double x2 = x_ + width_;
    const double y2 = y_ + height_;
    // min and max order the edges for a negative size: x = 50 with width -20 gives x2 = 30, so
    // left 30 and right 50.
    revealed_ = {Round(std::min(x_, x2)), Round(std::min(y_, y2)), Round(std::max(x_, x2)), Round(std::max(y_, y2))};
    revealed_.left = std::max(revealed_.left, 0);
    revealed_.top = std::max(revealed_.top, 0);
    revealed_.right = std::min(revealed_.right, pictureWidth_);
    revealed_.bottom = std::min(revealed_.bottom, pictureHeight_);
    // The test uses the unclipped edges: an axis counts only when one of the strip's two edges
    // lies within [0, picture size].
    const bool touchesX = Between(x_, 0, pictureWidth_) || Between(x2, 0, pictureWidth_);
    const bool touchesY = Between(y_, 0, pictureHeight_) || Between(y2, 0, pictureHeight_);
    if (touchesX && touchesY) {
        dest_ = revealed_;
    } else {
        dest_ = revealed_ = gfx::Rect{};
    }
    // The move comes after the rectangle is formed, so the first frame shows the start position.
    x_ += stepX_;
    y_ += stepY_;
    return stepsLeft_ > 0;
}

}  // namespace trans
