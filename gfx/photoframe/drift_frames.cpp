/*
 * Builds once, in the constructor, everything a drifting item's frames share: the backdrop still_,
 * the captured overlays, a reduced crop of the picture and, for masked items, the coverage and the
 * background under the view. Render copies still_ only when the target lacks this item; RenderView
 * then redraws just the view at the framing of the moment, applies the mask if any, and blends the
 * overlays back over the view.
 */
#include "gfx/photoframe/drift_frames.h"

#include <algorithm>
#include <cmath>

#include "gfx/compose/caption.h"
#include "gfx/compose/logo.h"
#include "gfx/draw.h"
#include "gfx/stretch.h"

namespace photoframe {
namespace {

void DrawOverlays(gfx::Bitmap32& target, const compose::FrameRequest& request) {
    if (request.logo) compose::StampLogo(target, *request.logo);
    if (request.caption) compose::DrawItemCaption(target, *request.caption, request.text);
}

RectF Union(const RectF& a, const RectF& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

DriftFrames::DriftFrames(const compose::FrameRequest& request, const gfx::Bitmap32& picture, const DriftPath& path,
                         const std::atomic<bool>* cancel)
    : path_(path) {
    // Checked between the costly steps; an early return leaves source_ empty, so RenderView then
    // draws nothing.
    auto cancelled = [cancel] { return cancel && *cancel; };
    still_ = compose::ComposeBackdrop(request);
    if (cancelled()) return;
    overlays_ = OverlayLayer::Capture(request.width, request.height,
                                      [&](gfx::Bitmap32& target) { DrawOverlays(target, request); });
    const gfx::Rect& view = path_.view;
    if (view.empty() || picture.empty() || cancelled()) return;

    // Framings are in the picture's own coordinates; the bitmap may have been decoded smaller.
    const int ownWidth = request.ownWidth > 0 ? request.ownWidth : picture.width();
    const int ownHeight = request.ownHeight > 0 ? request.ownHeight : picture.height();
    // Decoded size over own size. Example: own width 4000 decoded at 2000 gives bx 0.5, turning
    // own coordinates into bitmap pixels.
    const double bx = double(picture.width()) / ownWidth, by = double(picture.height()) / ownHeight;

    // The picture pixels any framing reaches, one pixel of margin for the filter, whole pixels.
    const RectF reach = Union(path_.start, path_.end);
    const gfx::Rect crop = gfx::Intersect(
        {int(std::floor(reach.left * bx)) - 1, int(std::floor(reach.top * by)) - 1, int(std::ceil(reach.right * bx)) + 1,
         int(std::ceil(reach.bottom * by)) + 1},
        picture.bounds());
    // At the closest framing one source pixel should meet about one screen pixel: more would
    // skip source pixels (and shimmer), so larger pictures are reduced once here.
    const double closestWidth = std::min(path_.start.width(), path_.end.width()) * bx;
    const double closestHeight = std::min(path_.start.height(), path_.end.height()) * by;
    // The closest framing is the narrower one, in bitmap pixels, over the view's size. Example:
    // 3000 bitmap pixels across a 1920-wide view gives shrink 1.5625, so a 3400-wide crop becomes
    // 2176; a smaller picture keeps shrink 1 and is not enlarged here.
    const double shrink = std::max({1.0, closestWidth / view.width(), closestHeight / view.height()});
    const int sw = std::max(1, int(std::lround(crop.width() / shrink)));
    const int sh = std::max(1, int(std::lround(crop.height() / shrink)));
    source_.SetSizeForOverwrite(sw, sh);
    gfx::Stretch(source_, source_.bounds(), picture, crop);
    gfx::SetAlpha(source_, 255);
    // With sourceLeft_, own x maps to source x as (x - sourceLeft_) * toSourceX_, which equals (x
    // * bx - crop.left) * sw / crop.width().
    toSourceX_ = bx * double(sw) / crop.width();
    toSourceY_ = by * double(sh) / crop.height();
    sourceLeft_ = crop.left / bx;
    sourceTop_ = crop.top / by;

    if (request.mask && !request.mask->empty()) {
        // The mask stays where the still frame has it: stretched into the placement, over black.
        gfx::Bitmap32 coverage(view.width(), view.height(), gfx::kOpaqueBlack);
        // Relative to the view's corner; parts of the view outside the placement stay black, that
        // is zero coverage.
        const gfx::Rect placement = gfx::Offset(path_.placement, -view.left, -view.top);
        gfx::Stretch(coverage, placement, *request.mask, request.mask->bounds(),
                     {gfx::Filter::Linear, gfx::DrawMode::Blend, 255});
        maskCoverage_ = std::move(coverage);
        background_.SetSize(view.width(), view.height());
        if (request.background) gfx::Copy(background_, -view.left, -view.top, *request.background);
    }
}

void DriftFrames::Render(double t, gfx::Bitmap32& frame, bool frameHoldsThisItem) {
    // A target of another item or another size gets the whole backdrop first; otherwise the pixels
    // around the view stay from earlier frames.
    if (!frameHoldsThisItem || frame.width() != still_.width() || frame.height() != still_.height()) {
        frame.SetSizeForOverwrite(still_.width(), still_.height());
        gfx::CopyPixels(frame.data(), still_.data(), still_.byteSize() / sizeof(gfx::Pixel));
    }
    RenderView(t, gfx::PixelRows::Of(frame));
}

void DriftFrames::RenderView(double t, gfx::PixelRows frame) {
    if (!frame.data || frame.width() != still_.width() || frame.height() != still_.height()) return;
    const gfx::Rect& view = path_.view;
    if (view.empty() || source_.empty()) return;
    const RectF f = path_.At(t);
    // The framing's origin in source_ pixels and source pixels per view pixel. Example: a framing
    // 2000 own pixels wide with toSourceX_ 0.5 spans 1000 source pixels, about 0.52 per pixel of a
    // 1920-wide view.
    const gfx::ViewPlacement placement{(f.left - sourceLeft_) * toSourceX_, (f.top - sourceTop_) * toSourceY_,
                                       f.width() * toSourceX_ / view.width(), f.height() * toSourceY_ / view.height()};
    if (!maskCoverage_) {
        gfx::StretchView(frame, view, source_, placement, scratch_);
    } else {
        layer_.SetSizeForOverwrite(view.width(), view.height());
        gfx::StretchView(layer_, layer_.bounds(), source_, placement, scratch_);
        for (int y = 0; y < view.height(); ++y) {
            gfx::Pixel* row = layer_.row(y);
            const gfx::Pixel* cover = maskCoverage_->row(y);
            // Keeps the colour and takes alpha from the coverage's blue byte, so BlendRow over the
            // copied background shows the picture only where the mask covers.
            for (int x = 0; x < view.width(); ++x) row[x] = (row[x] & 0x00FFFFFFu) | (gfx::Pixel(gfx::BlueOf(cover[x])) << 24);
            gfx::Pixel* out = frame.row(view.top + y) + view.left;
            gfx::CopyPixels(out, background_.row(y), size_t(view.width()));
            gfx::BlendRow(out, row, size_t(view.width()));
        }
    }
    // Only the view was redrawn, so only there do the overlays need blending again.
    overlays_.BlendOnto(frame, view);
}

}  // namespace photoframe
