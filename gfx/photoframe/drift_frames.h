#pragma once
// The frames of a drifting item: the picture drawn at the framing of the moment into its view,
// with the background, mask, logo and caption of its still frame staying where they are.
//
// Everything that does not move is prepared once per item (on the worker that prepares items):
// the frame around the view, the overlays, the mask's coverage and a copy of the picture reduced
// to what the view needs at its closest framing. A frame then costs one bilinear pass over the
// view and a blend of the overlays' squares, into a bitmap the caller keeps between frames.

#include <atomic>
#include <optional>

#include "gfx/bitmap32.h"
#include "gfx/compose/frame.h"
#include "gfx/photoframe/drift.h"
#include "gfx/photoframe/overlay_layer.h"
#include "gfx/stretch_view.h"

namespace photoframe {

class DriftFrames {
public:
    // `picture` is the prepared still picture (opaque, image effects applied), possibly decoded
    // smaller than its own size; `request` the item's still frame request (background, logo,
    // caption, mask) and `path` its drift, planned for the picture's own size.
    // `cancel`, when given, turning true ends the preparation between its steps (the object is
    // then of no use: the caller drops it).
    DriftFrames(const compose::FrameRequest& request, const gfx::Bitmap32& picture, const DriftPath& path,
                const std::atomic<bool>* cancel = nullptr);

    const DriftPath& path() const { return path_; }
    int width() const { return still_.width(); }
    int height() const { return still_.height(); }

    // The frame at progress t (0..1) into `frame`, which keeps its memory from one call to the
    // next. Only the view changes between frames of one item: when `frame` already holds an
    // earlier frame of this item, everything around the view is left as it is.
    void Render(double t, gfx::Bitmap32& frame, bool frameHoldsThisItem = false);
    // The same into memory the caller shows (a window's display), which holds a frame of this
    // item already and is of this item's size: only the view is drawn. Nothing happens when the
    // size differs.
    void RenderView(double t, gfx::PixelRows frame);

private:
    DriftPath path_;
    gfx::Bitmap32 still_;       // the frame without the picture: background, logo, caption
    gfx::Bitmap32 source_;      // the part of the picture the framings reach, reduced
    double toSourceX_ = 1;      // own-size picture coordinates to source_ coordinates
    double toSourceY_ = 1;
    double sourceLeft_ = 0;     // own-size coordinates of source_'s top-left corner
    double sourceTop_ = 0;
    OverlayLayer overlays_;
    std::optional<gfx::Bitmap32> maskCoverage_;  // view-sized; blue byte = the picture's coverage
    gfx::Bitmap32 background_;  // view-sized background under a masked picture
    gfx::Bitmap32 layer_;       // view-sized picture before the mask
    gfx::ViewScratch scratch_;
};

}  // namespace photoframe
