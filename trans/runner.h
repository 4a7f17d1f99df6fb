#pragma once
// The frame clock and the body of a transition worker, independent of threads: it calls the
// injected clock and painter, polls the request flags, and returns.

#include "common/random.h"
#include "trans/clock.h"
#include "trans/effect.h"
#include "trans/flags.h"
#include "trans/painter.h"

namespace trans {

struct TransitionServices {
    TransitionFlags& flags;
    FrameClock& clock;
    Painter& painter;
    common::RandomSource& random;  // the random effect and the effects' own random parts
};

struct TransitionParams {
    int effectNumber = 0;  // 1..120; outside 0..120 a random effect runs; 0 only the final paint
    int frameDelay = 9;    // minimum milliseconds per frame
    int stepCount = 64;    // s; values below 1 count as 1
};

// Runs the frames of one effect: each frame starts the clock, computes and paints, then waits
// until the frame has lasted `frameDelay` ms, sleeping 1 ms at a time. Paint time counts towards
// the frame. Stop and skip requests are tested where the effect's RequestCheck says and also end
// a wait at once. Returns the number of frames painted.
int RunFrames(Effect& effect, int frameDelay, TransitionPictures& pictures, const TransitionServices& services);

// Resolves the effect number, runs its frames, then, unless SuppressFinalPaint is set, paints
// the whole new picture in place, which ends every effect on the exact new picture whatever its
// last frame left uncovered and however early a request cut it short. Exceptions pass through.
// Returns the effect number that ran.
int RunTransition(const TransitionParams& params, TransitionPictures& pictures, const TransitionServices& services);

// The whole of a worker's run: RunTransition with every exception swallowed (the screen keeps
// what was painted), then the pictures are freed and TransitionRunning is cleared, last. With
// `spare` the pictures' memory moves there instead of being freed, for the next run to fill
// without asking the system for (and touching) fresh pages.
void ExecuteTransition(const TransitionParams& params, TransitionPictures& pictures,
                       const TransitionServices& services, TransitionPictures* spare = nullptr) noexcept;

}  // namespace trans
