#pragma once
// Plays an effect off-screen and keeps what the screen would show after every frame, for strips
// and previews of effects.

#include <vector>

#include "common/random.h"
#include "gfx/bitmap32.h"

namespace trans {

struct RenderedEffect {
    std::vector<gfx::Bitmap32> frames;  // the screen after each painted frame
    gfx::Bitmap32 finished;             // the screen after the final paint
};

// The screen starts as `oldPicture` (cropped or padded with black to the new picture's size).
// No time passes: the frames are computed back to back.
RenderedEffect RenderEffectFrames(const gfx::Bitmap32& oldPicture, const gfx::Bitmap32& newPicture, int effectNumber,
                                  int stepCount, common::RandomSource& random);

}  // namespace trans
