#pragma once
// The two geometry objects the slide, unfold and line effects are made of.
//
// TSlide shifts the content of a fixed region of a picture; each step yields the part of the
// shifted content still inside the region (source) and where it lands (destination).
// TFold moves a strip over the picture; each step yields the strip clipped to the picture, which
// is copied from the new picture in place.

#include "gfx/rect.h"
#include "trans/painter.h"

namespace trans {

class TSlide {
public:
    // The region is clipped to the picture, so a region computed for a picture of a few pixels
    // cannot reach outside it.
    TSlide(int offsetX, int offsetY, int steps, double stepX, double stepY, gfx::Rect region, Surface picture,
           int pictureWidth, int pictureHeight);

    // Moves first, then forms the rectangles, so the first frame already shows one step of
    // motion. Returns whether steps remain; with none left it keeps the last rectangles.
    bool Step();
    // Whether the last Step moved the slide; a slide that has stopped needs no repaint.
    bool moved() const { return moved_; }

    const gfx::Rect& sourceRect() const { return source_; }
    const gfx::Rect& destRect() const { return dest_; }
    Surface picture() const { return picture_; }
    int stepsLeft() const { return stepsLeft_; }

private:
    int stepsLeft_;
    bool moved_ = false;
    double offsetX_, offsetY_;
    double stepX_, stepY_;
    gfx::Rect region_;
    Surface picture_;
    gfx::Rect dest_, source_;
};

class TFold {
public:
    // A negative width or height extends the strip to the left of x or above y.
    TFold(int x, int y, int width, int height, int steps, double stepX, double stepY, int pictureWidth,
          int pictureHeight);

    // Forms the rectangle at the current position, then moves, so the first frame shows the
    // start position. Returns whether steps remain; with none left it keeps the last rectangles.
    bool Step();
    // Whether the last Step formed a new rectangle.
    bool moved() const { return moved_; }

    // The strip clipped to the picture; (0, 0, 0, 0) when the strip does not touch it.
    const gfx::Rect& revealedRect() const { return revealed_; }
    const gfx::Rect& destRect() const { return dest_; }
    double x() const { return x_; }
    double y() const { return y_; }
    int stepsLeft() const { return stepsLeft_; }

private:
    int pictureWidth_, pictureHeight_;
    int stepsLeft_;
    bool moved_ = false;
    double x_, y_;
    double width_, height_;
    double stepX_, stepY_;
    gfx::Rect revealed_, dest_;
};

}  // namespace trans
