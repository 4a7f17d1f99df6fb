#pragma once
// Effects 23 to 64: strips travel over the screen and reveal the new picture in place under
// them (wipes, corners, jaws, staggered bands, combs of lines, sweeps, a four-pass download).

#include <memory>

#include "trans/effect.h"

namespace trans {

inline constexpr int kUnfoldMembers = 42;

// member = effect number - 22, 1..42; nullptr outside that range.
std::unique_ptr<Effect> MakeUnfoldEffect(int member, const EffectSetup& setup);

}  // namespace trans
