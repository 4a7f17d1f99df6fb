#pragma once
// An effect played off-screen through the transition engine, with a choice of the frames worth
// keeping for a strip or an animation.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "gfx/bitmap32.h"

namespace scrpack {

struct EffectPlay {
    const gfx::Bitmap32* from = nullptr;  // what the screen shows first
    const gfx::Bitmap32* to = nullptr;    // the picture revealed; same size as `from`
    int effect = 1;                       // 1..120
    int steps = 64;
    uint64_t seed = 0;                    // the effects' random parts
};

// Whether this build has the effect.
bool EffectAvailable(int effect);

// How many frames the effect paints before its final paint. Plays it once without pixels.
int CountEffectFrames(const EffectPlay& play);

// Which frames to keep, by number (1 = the screen after the first frame); the screen after the
// final paint is always kept besides these, so the last picture is the revealed one.
//   every:  frames every, 2 x every, ... before the last frame;
//   count:  the number of pictures in all, finished screen included: without `every` the frames
//           are spread evenly over the effect, with it the first ones are kept.
// With neither, every frame before the last.
std::vector<int> ChooseFrames(int totalFrames, std::optional<int> every, std::optional<int> count);

// Plays the effect and hands over the screen after each chosen frame (ascending numbers), then
// the finished screen. The random parts repeat exactly for the same seed, so the frames match
// those CountEffectFrames counted.
void PlayEffect(const EffectPlay& play, const std::vector<int>& chosen,
                const std::function<void(const gfx::Bitmap32& screen)>& take);

}  // namespace scrpack
