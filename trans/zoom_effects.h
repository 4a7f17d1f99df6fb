#pragma once
// Effects 103 to 114: the new picture, or its halves or quarters, is drawn shrunk into a
// rectangle that grows from a point, an edge or the centre until it fills its place.

#include <memory>

#include "gfx/rect.h"
#include "trans/effect.h"

namespace trans {

inline constexpr int kZoomMembers = 12;

// A growing destination rectangle for a fixed source rectangle of the new picture. Each edge
// moves by its own step; positions stay in floating point and are rounded only to form the
// rectangle, so the growth is exact over the whole run.
class TZoom {
public:
    TZoom(int x, int y, int w, int h, int steps, double dL, double dT, double dR, double dB, gfx::Rect source);

    // Moves the edges, then forms the rectangle, so the first frame already shows one step of
    // growth. Returns whether steps remain; with none left it changes nothing.
    bool Step();

    const gfx::Rect& sourceRect() const { return source_; }
    const gfx::Rect& destRect() const { return dest_; }

private:
    int stepsLeft_;
    double x_, y_, w_, h_;
    double dL_, dR_, dT_, dB_;
    gfx::Rect source_;
    gfx::Rect dest_;
};

// member = effect number - 102, 1..12; nullptr outside that range.
std::unique_ptr<Effect> MakeZoomEffect(int member, const EffectSetup& setup);

}  // namespace trans
