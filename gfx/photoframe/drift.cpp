/*
 * Plans a picture's pan and zoom as two framings in the picture's own pixel coordinates and
 * interpolates between them. PlanDrift rejects empty input, tries Scroll when the size mode fits
 * the picture, and otherwise zooms from the size mode's framing (StillFraming) towards the focus
 * or centre, placing the end framing inside the start one with CentredInside; At then moves every
 * edge linearly.
 */
#include "gfx/photoframe/drift.h"

#include <algorithm>
#include <utility>

namespace photoframe {
namespace {

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// A framing of w x h centred on (cx, cy) as far as `within` allows.
RectF CentredInside(const RectF& within, double w, double h, double cx, double cy) {
    const double left = std::clamp(cx - w / 2, within.left, within.right - w);
    const double top = std::clamp(cy - h / 2, within.top, within.bottom - h);
    return {left, top, left + w, top + h};
}

std::optional<DriftPath> Scroll(const DriftRequest& r) {
    const double pw = r.pictureWidth, ph = r.pictureHeight;
    const double frameShape = double(r.frameWidth) / r.frameHeight;
    const double shape = pw / ph;
    const double longSide = std::max(frameShape, 1 / frameShape);
    DriftPath path;
    path.placement = r.placement;
    path.view = {0, 0, r.frameWidth, r.frameHeight};
    path.scrolls = true;
    // Example: a 1920x1080 frame has longSide 1.78 and threshold 2.84, so a 6000x1500 picture
    // (shape 4) scrolls with framings 2667 wide, from 0..2667 to 3333..6000; both tests cannot
    // hold at once, since shape times 1/shape is 1.
    if (shape >= longSide * kScrollShapeRatio) {
        const double w = ph * frameShape;
        path.start = {0, 0, w, ph};
        path.end = {pw - w, 0, pw, ph};
    } else if (1 / shape >= longSide * kScrollShapeRatio) {
        const double h = pw / frameShape;
        path.start = {0, 0, pw, h};
        path.end = {0, ph - h, pw, ph};
    } else {
        return std::nullopt;
    }
    if (r.reverse) std::swap(path.start, path.end);
    return path;
}

}  // namespace

double MaxZoom(DriftStrength strength) {
    switch (strength) {
        case DriftStrength::kGentle: return kGentleZoom;
        case DriftStrength::kStrong: return kStrongZoom;
        default: return 1.0;
    }
}

RectF DriftPath::At(double t) const {
    t = std::clamp(t, 0.0, 1.0);
    return {Lerp(start.left, end.left, t), Lerp(start.top, end.top, t), Lerp(start.right, end.right, t),
            Lerp(start.bottom, end.bottom, t)};
}

// Maps the view from frame coordinates through the placement's scale into picture pixels. Example:
// placement -100..2020 of a 4240-wide picture gives sx 2, so view 0..1920 becomes 200..4040.
RectF StillFraming(const DriftRequest& r, const gfx::Rect& view) {
    const gfx::Rect& p = r.placement;
    const double sx = double(r.pictureWidth) / p.width();
    const double sy = double(r.pictureHeight) / p.height();
    return {(view.left - p.left) * sx, (view.top - p.top) * sy, (view.right - p.left) * sx,
            (view.bottom - p.top) * sy};
}

std::optional<DriftPath> PlanDrift(const DriftRequest& r) {
    if (r.strength == DriftStrength::kOff || r.pictureWidth <= 0 || r.pictureHeight <= 0 || r.frameWidth <= 0 ||
        r.frameHeight <= 0 || r.placement.empty())
        return std::nullopt;
    const gfx::Rect view = gfx::Intersect(r.placement, {0, 0, r.frameWidth, r.frameHeight});
    if (view.empty()) return std::nullopt;
    if (r.mayScroll) {
        if (std::optional<DriftPath> scroll = Scroll(r)) return scroll;
    }

    const RectF still = StillFraming(r, view);
    const double zoom = MaxZoom(r.strength);
    const double w = still.width() / zoom, h = still.height() / zoom;
    double cx = (still.left + still.right) / 2, cy = (still.top + still.bottom) / 2;
    if (r.focus) {
        cx = std::clamp(r.focus->x, 0.0, 1.0) * r.pictureWidth;
        cy = std::clamp(r.focus->y, 0.0, 1.0) * r.pictureHeight;
    }
    DriftPath path;
    path.placement = r.placement;
    path.view = view;
    path.start = still;
    path.end = CentredInside(still, w, h, cx, cy);
    if (r.reverse) std::swap(path.start, path.end);
    return path;
}

}  // namespace photoframe
