#pragma once
// The transition effects by number and name, and the effect-set string that stores a choice of them.
//
// An effect number is the 1-based position of its name in the catalogue, which is also the order
// of the configuration box's effect list. Number 90 carries the same name as 89; they are
// different effects, so a lookup by name can only reach 89.

#include <bitset>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace effects {

inline constexpr int kEffectCount = 120;

// All names in catalogue order: EffectNames()[n - 1] names effect n.
std::span<const std::string_view, kEffectCount> EffectNames();

// The name of effect `number`, or an empty view outside 1 .. kEffectCount.
std::string_view EffectName(int number);

// The number of the first effect with this name, compared without regard to ASCII letter case.
std::optional<int> FindEffect(std::string_view name);

// Which effects are chosen: bit n - 1 stands for effect n (the check marks of the effect list).
using EffectChecks = std::bitset<kEffectCount>;

// The effect-set string of the checked effects: one character per checked effect, its code the
// effect number, in ascending order. No check gives the empty string (no transitions).
std::string EffectSetToString(const EffectChecks& checks);

// The checks named by an effect-set string, character by character in any order. Codes outside
// 1 .. kEffectCount name no effect and are skipped, so a damaged string can never address a
// list entry that does not exist.
EffectChecks EffectSetFromString(std::string_view set);

}  // namespace effects
