#pragma once
// One transition effect: a small object that owns its movers and computes one frame at a time.
// Effects never sleep and never look at the requests; the runner (runner.h) owns both.

#include <memory>

#include "common/random.h"
#include "trans/painter.h"

namespace trans {

// What an effect is built from: the new picture's size W x H and the step count s (>= 1).
struct EffectSetup {
    int width = 0;
    int height = 0;
    int steps = 1;
    common::RandomSource& random;
};

// Where a family tests the stop and skip requests, and what Step's result means there.
enum class RequestCheck {
    // Movers: step, paint, then end when Step said no steps remain or a request is set.
    AfterPaint,
    // Line drops: step, end (without painting) when no steps remain or a request is set, paint.
    BeforePaint,
    // Composing families: end when a request is set, step, end (without painting) when Step
    // found no frame left, paint.
    BeforeFrame,
};

class Effect {
public:
    virtual ~Effect() = default;
    virtual RequestCheck requestCheck() const { return RequestCheck::AfterPaint; }
    // Called once before the first frame, for effects that prepare their pictures.
    virtual void Begin(TransitionPictures&) {}
    // Moves the effect on by one frame. See RequestCheck for what false means.
    virtual bool Step() = 0;
    // Emits the paints of the frame computed by the last Step.
    virtual void Paint(FrameCanvas& canvas) = 0;
};

}  // namespace trans
