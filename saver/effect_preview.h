#pragma once
// The configuration box's effect preview: a click on an effect's name plays that effect once in
// the preview frame, from the sample picture shown to the other one. The 200 ms timer
// (tmrPreviewTrans) lives on a message-only window of its own.

#include <memory>

#include "gfx/bitmap32.h"
#include "saver/transition_worker.h"
#include "trans/effect_preview.h"
#include "win/window.h"

namespace saver {

class ConfigBox;

class EffectPreview final : public win::Window {
public:
    // Draws the second sample picture into the box's preview frame and starts the timer. The box
    // must outlive this object.
    explicit EffectPreview(ConfigBox& box);
    ~EffectPreview() override;

    // lbEffectsClick: a running preview ends at its next frame; the next tick starts the effect
    // that is current then.
    void EffectClicked();

    // The close path: the timer stops and a running preview is stopped and waited for.
    void Stop();

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Tick();

    ConfigBox& box_;
    gfx::Bitmap32 samples_[2];
    trans::EffectPreviewSchedule schedule_;
    TransitionWorker worker_;
    bool timerOn_ = false;
};

}  // namespace saver
