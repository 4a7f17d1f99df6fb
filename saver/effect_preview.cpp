/*
 * Runs the configuration box's effect preview off a timer on a message-only window. Each tick asks
 * the schedule whether a run should start, and if so the transition worker plays that effect from
 * one sample picture in the box's preview surface. A click only stops a running preview and tells
 * the schedule; Stop kills the timer and waits for the worker.
 */
#include "saver/effect_preview.h"

#include <stdexcept>

#include "saver/configbox.h"
#include "saver/resource.h"
#include "trans/preview_samples.h"

namespace saver {

namespace {
constexpr wchar_t kClassName[] = L"SaverEffectPreview";
constexpr UINT_PTR kTimerId = 1;
}  // namespace

EffectPreview::EffectPreview(ConfigBox& box) : box_(box), samples_{trans::PreviewSample(0), trans::PreviewSample(1)} {
    RegisterClassOnce(kClassName, nullptr, nullptr, 0);
    if (!Create(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE))
        throw std::runtime_error("the effect preview's timer window cannot be created");
    box_.SetPreviewPicture(samples_[1]);
    // timerOn_ records whether SetTimer succeeded, so Stop only kills a timer that exists.
    timerOn_ = ::SetTimer(hwnd(), kTimerId, trans::kPreviewTimerMs, nullptr) != 0;
}

EffectPreview::~EffectPreview() { Stop(); }

void EffectPreview::EffectClicked() {
    worker_.RequestStop(false);
    schedule_.Click();
}

void EffectPreview::Stop() {
    if (timerOn_) ::KillTimer(hwnd(), kTimerId);
    timerOn_ = false;
    worker_.StopAndWait();
}

void EffectPreview::Tick() {
    // The schedule sees whether the worker still runs and which effect is current; an empty result
    // means nothing starts on this tick.
    const auto start = schedule_.Tick(worker_.Running(), box_.CurrentEffectIndex());
    if (!start) return;
    worker_.Start(box_.control(IDC_ImgPreviewTrans), box_.previewSurface(), samples_[start->sample],
                  start->effectNumber, trans::kPreviewFrameDelay, trans::kPreviewStepCount, nullptr);
}

LRESULT EffectPreview::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kTimerId) {
        Tick();
        return 0;
    }
    return Window::HandleMessage(msg, wp, lp);
}

}  // namespace saver
