#pragma once
// Effects 77 to 95: the new picture appears through triangles that grow from corners, turn
// like propeller blades or clock hands, tile the picture or form diamonds.

#include <memory>

#include "gfx/region.h"
#include "trans/effect.h"

namespace trans {

inline constexpr int kShapeMembers = 19;

// member = effect number - 76, 1..19; nullptr outside that range.
std::unique_ptr<Effect> MakeShapeEffect(int member, const EffectSetup& setup);

// The region of frame i (0..s) of a W x H picture in s steps; empty when the shape is degenerate.
gfx::Region ShapeFrameRegion(int member, int i, int W, int H, int s);

// Whether the run ends after frame i: after frame s, and for Triangles (member 11) after the
// first frame past half the steps, which is drawn as frame s + 1.
bool ShapeEndsAfter(int member, int i, int s);

}  // namespace trans
