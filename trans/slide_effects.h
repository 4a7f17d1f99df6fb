#pragma once
// Effects 1 to 22: pieces of the pictures slide over the screen (whole picture, halves,
// quarters, ten columns or rows, blinds).

#include <memory>

#include "trans/effect.h"

namespace trans {

inline constexpr int kSlideMembers = 22;

// member = effect number 1..22; nullptr outside that range.
std::unique_ptr<Effect> MakeSlideEffect(int member, const EffectSetup& setup);

}  // namespace trans
