#pragma once
// Effects 65 to 68: a wipe whose leading pixel line is stretched over the part not yet
// revealed, so the new picture seems to pour in.

#include <memory>

#include "trans/effect.h"

namespace trans {

inline constexpr int kLineDropMembers = 4;

// member = effect number - 64, 1..4; nullptr outside that range.
std::unique_ptr<Effect> MakeLineDropEffect(int member, const EffectSetup& setup);

}  // namespace trans
