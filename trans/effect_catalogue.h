#pragma once
// Effect numbers: 1..120, one family per range; a family numbers its members from 1.

#include <memory>
#include <string_view>

#include "trans/effect.h"

namespace trans {

inline constexpr int kEffectCount = 120;

// A number outside 1..120 drawn again at random from 1..120 (0 is kept: it means no effect).
int ResolveEffectNumber(int number, common::RandomSource& random);

// The effect of `number`, or nullptr when no family of the catalogue provides it.
std::unique_ptr<Effect> MakeEffect(int number, const EffectSetup& setup);

// The name of the family effect `number` belongs to ("Slide", "Zoom"), or empty outside 1..120.
std::string_view EffectFamily(int number);

}  // namespace trans
