#pragma once
// Effects 69 and 70: a centred box of the picture's proportions grows out of the middle
// showing the new picture (Box Out), or shrinks into it keeping the old one (Box In).

#include <memory>

#include "trans/effect.h"

namespace trans {

inline constexpr int kBoxMembers = 2;

// member = effect number - 68: 1 Box Out, 2 Box In; nullptr outside that range.
std::unique_ptr<Effect> MakeBoxEffect(int member, const EffectSetup& setup);

}  // namespace trans
