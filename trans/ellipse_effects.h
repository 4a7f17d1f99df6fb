#pragma once
// Effects 71 to 76: the new picture appears through an ellipse that opens from the centre,
// closes towards it, or bulges in from an edge and then straightens to a rectangle.

#include <memory>

#include "gfx/region.h"
#include "trans/effect.h"

namespace trans {

inline constexpr int kEllipseMembers = 6;

// member = effect number - 70, 1..6; nullptr outside that range.
std::unique_ptr<Effect> MakeEllipseEffect(int member, const EffectSetup& setup);

// The region of frame i (counting from 0) of a W x H picture in s steps; empty when the frame
// builds none.
gfx::Region EllipseFrameRegion(int member, int i, int W, int H, int s);

// Whether the run ends after frame i.
bool EllipseEndsAfter(int member, int i, int s);

}  // namespace trans
