#pragma once
// Effects 96 to 100: the new picture appears in bands, rectangles or ellipses taken in a random
// order from a list shuffled with the transition's random source.

#include <memory>

#include "trans/effect.h"

namespace trans {

inline constexpr int kScatterMembers = 5;

// member = effect number - 95, 1..5; nullptr outside that range.
std::unique_ptr<Effect> MakeScatterEffect(int member, const EffectSetup& setup);

}  // namespace trans
