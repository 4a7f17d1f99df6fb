#pragma once
// The slow pan and zoom of a still picture while it shows: the start and end framings chosen for
// it and the framing at any moment between.
//
// A framing is the part of the picture (in its own pixel coordinates) shown in the item's view:
// the frame area the picture covers in its size mode, which stays the same for the whole item.
// So the drift never uncovers a bar or covers the background, logo or caption around the view,
// and it never shows more of the picture than the size mode does: every framing lies inside the
// size mode's own framing and keeps its shape. It zooms by at most the strength's limit, towards
// the focus point when one is known, and keeps that point in every framing.
//
// Panoramas and tall pictures fitted into the frame (much wider or taller than it) scroll across
// their whole length instead, filling the frame at their short side.

#include <optional>

#include "gfx/rect.h"

namespace photoframe {

enum class DriftStrength { kOff, kGentle, kStrong };

// How far each strength zooms at most, as a factor of the size mode's framing.
inline constexpr double kGentleZoom = 1.15;
inline constexpr double kStrongZoom = 1.35;
double MaxZoom(DriftStrength strength);  // 1 when off

// A picture counts as a panorama (or a tall picture) when its shape is this many times wider
// (taller) than the frame's along the frame's long side: so on a landscape screen an ordinary
// portrait photo (3:4, 9:16) is not tall, nor on a portrait screen a landscape one wide.
inline constexpr double kScrollShapeRatio = 1.6;

struct RectF {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool operator==(const RectF&) const = default;
};

struct PointF {
    double x = 0.5;  // fractions of the picture's width and height
    double y = 0.5;
};

struct DriftRequest {
    int frameWidth = 0;
    int frameHeight = 0;
    gfx::Rect placement;  // where the size mode puts the whole picture; may reach beyond the frame
    int pictureWidth = 0;  // the picture's own size: framings are in these coordinates
    int pictureHeight = 0;
    DriftStrength strength = DriftStrength::kOff;
    std::optional<PointF> focus;
    bool reverse = false;      // zoom out instead of in, or scroll the other way (items alternate)
    bool mayScroll = false;    // the size mode fits the picture into the frame (modes that fit)
};

struct DriftPath {
    gfx::Rect placement;  // the size mode's rectangle of the whole picture (a mask stays there)
    gfx::Rect view;       // the frame area the picture shows in, all the time
    RectF start;     // framings at the start and the end of the item's time
    RectF end;
    bool scrolls = false;

    // The framing at progress t (0 at the start, 1 at the end, clamped): a straight move of every
    // edge at constant speed, so a point inside both ends stays inside all the way.
    RectF At(double t) const;
};

// The size mode's own framing: the part of the picture the still frame shows in `view`.
RectF StillFraming(const DriftRequest& request, const gfx::Rect& view);

// The drift of one item, or none when it does not drift (strength off, or nothing of the picture
// on the frame).
std::optional<DriftPath> PlanDrift(const DriftRequest& request);

}  // namespace photoframe
