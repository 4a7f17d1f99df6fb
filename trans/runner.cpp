/*
 * Drives a transition. RunTransition resolves the effect number, builds the effect, runs its
 * frames, then paints the whole new picture unless that is suppressed. ExecuteTransition wraps
 * this, catches failures, hands the pictures to spare and clears the running flag. Each frame
 * calls BeginFrame, Step, Paint and EndFrame in that order, and the effect's RequestCheck sets
 * where an end request is tested.
 */
#include "common/debug_output.h"
#include "trans/runner.h"

#include <algorithm>
#include <cstdlib>

#include "trans/effect_catalogue.h"

namespace trans {
namespace {

// The difference is taken as an absolute value so that a wrap of the tick counter cannot stall
// a wait; it only ends that one wait early.
int64_t Elapsed(FrameClock& clock, uint32_t since) {
    // Example: if since is 4294967290 and the counter has wrapped to 5, the difference is huge, so
    // the wait ends at once.
    return std::llabs(int64_t(clock.TickCount()) - int64_t(since));
}

void Wait(const TransitionServices& sv, int frameDelay, uint32_t frameStart) {
    // Sleeps in 1 ms slices for any positive delay and in 0 ms slices for none; the do-while
    // sleeps at least once.
    const int slice = std::clamp(frameDelay, 0, 1);
    do {
        sv.clock.Sleep(slice);
    } while (Elapsed(sv.clock, frameStart) < frameDelay && !sv.flags.EndRequested());
}

}  // namespace

int RunFrames(Effect& effect, int frameDelay, TransitionPictures& pictures, const TransitionServices& sv) {
    const RequestCheck check = effect.requestCheck();
    FrameCanvas canvas(pictures, sv.painter);
    effect.Begin(pictures);
    int painted = 0;
    for (;;) {
        if (check == RequestCheck::BeforeFrame && sv.flags.EndRequested()) break;
        // Taken before Step, so computing and painting the frame count toward its delay.
        const uint32_t frameStart = sv.clock.TickCount();
        sv.painter.BeginFrame();
        const bool more = effect.Step();
        // BeforePaint drops the last computed frame unpainted. BeforeFrame also skips painting
        // once Step returns false. AfterPaint paints that frame and then stops.
        if (check == RequestCheck::BeforePaint && (!more || sv.flags.EndRequested())) break;
        if (check == RequestCheck::BeforeFrame && !more) break;
        effect.Paint(canvas);
        sv.painter.EndFrame();
        ++painted;
        if (check == RequestCheck::AfterPaint && (!more || sv.flags.EndRequested())) break;
        Wait(sv, frameDelay, frameStart);
    }
    return painted;
}

int RunTransition(const TransitionParams& params, TransitionPictures& pictures, const TransitionServices& sv) {
    const int number = ResolveEffectNumber(params.effectNumber, sv.random);
    const int W = pictures.width(), H = pictures.height();
    // A picture with no area skips the effect but still reaches the final paint.
    if (W > 0 && H > 0) {
        // At least one step, even for a step count of 0 or less.
        const EffectSetup setup{W, H, std::max(1, params.stepCount), sv.random};
        if (auto effect = MakeEffect(number, setup)) RunFrames(*effect, params.frameDelay, pictures, sv);
    }
    if (!sv.flags.SuppressFinalPaint) {
        const gfx::Rect whole{0, 0, W, H};
        sv.painter.Paint(pictures.NewPicture, PaintCall{Surface::New, whole, whole});
    }
    return number;
}

void ExecuteTransition(const TransitionParams& params, TransitionPictures& pictures, const TransitionServices& sv,
                       TransitionPictures* spare) noexcept {
    try {
        RunTransition(params, pictures, sv);
    } catch (...) {
        // A failed transition ends without its picture; the next picture change starts afresh.
        common::TraceCaughtException("transition");
    }
    // Runs after a failure too; the pictures are then reset because a moved-from object holds no
    // dependable state.
    if (spare) *spare = std::move(pictures);
    pictures = TransitionPictures{};
    // Cleared last, after the pictures are handed over.
    sv.flags.TransitionRunning = false;
}

}  // namespace trans
