#pragma once
// An effect's frames as an animated GIF at the saver's pace, as `scrpack render --gif` writes it and
// the studio previews effects.

#include <cstdint>
#include <optional>
#include <vector>

#include "effect_frames.h"

namespace scrpack {

// The saver paints a transition frame every this many milliseconds.
inline constexpr int kSaverFrameDelayMs = 9;
// Viewers play GIF delays below this (hundredths of a second) slower, not faster.
inline constexpr int kMinGifDelayCs = 2;
// The last picture stays this long before an animation loops.
inline constexpr int kGifHoldCs = 100;

struct EffectGifResult {
    std::vector<uint8_t> bytes;
    int frames = 0;    // the effect's frames in all
    int pictures = 0;  // the GIF's pictures, the revealed one included
};

// `every` and `count` choose the frames as ChooseFrames does (all of them when neither is given);
// each picture stays until the next kept frame would show, the revealed one a moment longer.
EffectGifResult EffectGif(const EffectPlay& play, std::optional<int> every, std::optional<int> count);

}  // namespace scrpack
