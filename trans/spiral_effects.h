#pragma once
// Effects 101 and 102: a block of one eighth of the picture travels a rectangular spiral from
// the centre outward or from the border inward and leaves the new picture in its trail.

#include <memory>

#include "trans/effect.h"

namespace trans {

inline constexpr int kSpiralMembers = 2;

// member = effect number - 100: 1 Sweep From Inside Out, 2 Sweep From Outside In.
std::unique_ptr<Effect> MakeSpiralEffect(int member, const EffectSetup& setup);

}  // namespace trans
