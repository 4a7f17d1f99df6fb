#include "saver/drift_player.h"

#include <mmsystem.h>

#include <stdexcept>

#include "common/debug_output.h"
#include "gfx/pixel_rows.h"
#include "handles/handles.h"
#include "saver/frame_timing.h"
#include "win/message_wait.h"
#include "win/window.h"

namespace saver {

namespace {

constexpr wchar_t kPortClass[] = L"SaverDriftPort";
constexpr UINT kFrameMessage = WM_APP + 1;  // wParam: the run's serial; the frame is in the display
constexpr UINT kEndedMessage = WM_APP + 2;  // wParam: the run's serial

int DisplayRefreshHz() {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (!::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return 0;
    return int(mode.dmDisplayFrequency);
}

}  // namespace

class DriftPlayer::FramePort final : public win::Window {
public:
    explicit FramePort(DriftPlayer& owner) : owner_(owner) {
        RegisterClassOnce(kPortClass, nullptr, nullptr, 0);
        if (!Create(0, kPortClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE))
            throw std::runtime_error("the drift's message window cannot be created");
    }

protected:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        switch (msg) {
            case kFrameMessage:
                owner_.Present(uint64_t(wp));
                return 0;
            case kEndedMessage:
                owner_.Ended(uint64_t(wp));
                return 0;
            default:
                return Window::HandleMessage(msg, wp, lp);
        }
    }

private:
    DriftPlayer& owner_;
};

struct DriftPlayer::Run {
    explicit Run(photoframe::DriftFrames f) : frames(std::move(f)) {}
    uint64_t serial = 0;
    HWND window = nullptr;
    win::DibSection* display = nullptr;
    photoframe::DriftFrames frames;
    show::DriftPacing pacing;
    show::DriftRequests requests;
    // The display's memory: the worker draws into it between frame calls, the window thread blits
    // from it during one. A paint of the window meanwhile may show a frame half drawn; the next
    // frame's blit covers it.
    gfx::PixelRows target;
    std::vector<uint32_t> shownAt;    // window thread: when each frame was on the target
    win::UniqueHandle ended;          // manual reset; set once the worker no longer touches the run
};

DriftPlayer::DriftPlayer()
    : port_(std::make_unique<FramePort>(*this)), periodMs_(show::FramePeriodMs(DisplayRefreshHz())) {}

DriftPlayer::~DriftPlayer() { Stop(); }

void DriftPlayer::Start(HWND target, win::DibSection& display, photoframe::DriftFrames frames, int durationMs,
                        int periodFactor) {
    Stop();
    auto run = std::make_unique<Run>(std::move(frames));
    run->serial = nextSerial_++;
    run->window = target;
    run->display = &display;
    run->pacing = {periodMs_ * periodFactor, durationMs};
    run->requests.paused = paused_;
    // What this thread drew into the display lands before the worker draws there.
    ::GdiFlush();
    run->target = {display.bits(), display.width(), display.height()};
    if (!run->target.data || run->target.width() != run->frames.width() ||
        run->target.height() != run->frames.height()) {
        common::DebugOutput("drift not started: the display is not the frames' size");  // the picture stands still
        return;
    }
    // No allocation while frames are shown: one entry per frame and a few for late ones.
    run->shownAt.reserve(size_t(durationMs / run->pacing.periodMs) + 16);
    run->ended.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!run->ended) {
        common::DebugOutput("drift not started: no event");  // the picture stands still
        return;
    }
    Run& r = *run;
    jobs_.Post([&r, port = port_->hwnd()] {
        try {
            FineTimerResolution resolution;
            SystemFrameClock clock;
            show::RunDrift(r.pacing, clock, r.requests, [&](double t) {
                r.frames.RenderView(t, r.target);
                ::SendMessageW(port, kFrameMessage, WPARAM(r.serial), 0);
            });
        } catch (const std::exception&) {
            common::TraceCaughtException("drift frames");  // the picture stands where it got to
        }
        ::SetEvent(r.ended.get());
        ::PostMessageW(port, kEndedMessage, WPARAM(r.serial), 0);
    });
    run_ = std::move(run);
}

void DriftPlayer::Present(uint64_t serial) {
    if (!run_ || run_->serial != serial) return;
    Run& r = *run_;
    const win::DibSection& display = *r.display;
    // Only the picture's area moves; the rest of the screen already shows the still frame.
    const gfx::Rect view = gfx::Intersect(r.frames.path().view, {0, 0, display.width(), display.height()});
    if (view.empty()) return;
    if (::IsWindow(r.window)) {
        RECT client{};
        ::GetClientRect(r.window, &client);
        win::WindowDc dc(r.window);
        if (dc.get()) {
            if (client.right != display.width() || client.bottom != display.height()) {
                display.Draw(dc.get(), client);
            } else {
                display.Blit(dc.get(), RECT{view.left, view.top, view.right, view.bottom});
            }
        }
    }
    r.shownAt.push_back(::timeGetTime());
}

void DriftPlayer::Ended(uint64_t serial) {
    if (run_ && run_->serial == serial) Reap();
}

void DriftPlayer::Stop() {
    if (!run_) return;
    run_->requests.stop = true;
    // The worker may be waiting in a frame call to this thread: carry those out meanwhile.
    win::WaitServingSentMessages(run_->ended.get());
    Reap();
}

void DriftPlayer::Reap() {
    std::unique_ptr<Run> run = std::move(run_);
    ::WaitForSingleObject(run->ended.get(), INFINITE);  // set already: every caller comes after the end
    // The pacing probe reads this line from the debug output.
    common::DebugOutput(show::DescribeGaps(show::MeasureGaps(run->shownAt, periodMs_), periodMs_));
}

void DriftPlayer::SetPaused(bool paused) {
    paused_ = paused;
    if (run_) run_->requests.paused = paused;
}

}  // namespace saver
