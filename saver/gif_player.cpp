/*
 * Plays an animated GIF on a one-shot timer owned by a message-only window. Load or Adopt builds a
 * playback from the frames' delays and loop count; SetScene supplies the backdrop, the placement,
 * the target window and its display bitmap; Animate then arms the first wait. Each tick composes
 * the next frame over a copy of the backdrop, puts it into the display and blits only the
 * placement onto the target. Hold suspends the timer and remembers whether to start or resume on
 * release, and Stop clears everything.
 */
#include "saver/gif_player.h"

#include <exception>
#include <utility>
#include <vector>

#include "common/debug_output.h"
#include "gfx/compose/frame.h"
#include "gfx/compose/windows_sources.h"
#include "gfx/draw.h"
#include "gfx/stretch.h"
#include "handles/handles.h"

namespace saver {
namespace {

constexpr wchar_t kClassName[] = L"SaverGifTimerWindow";
constexpr UINT_PTR kTimerId = 1;

}  // namespace

GifPlayer::GifPlayer() {
    RegisterClassOnce(kClassName, nullptr, nullptr, 0);
    // Arm and Disarm check hwnd(), so without this window the player can load but never ticks.
    Create(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE);
}

GifPlayer::~GifPlayer() { Disarm(); }

bool GifPlayer::Load(const common::FilePath& file, std::string* error) {
    // The previous animation's timer, scene and canvas go first, so a failed open leaves the
    // player empty.
    Stop();
    auto opened = gfx::codec::GifAnimation::OpenFile(file);
    if (!opened) {
        if (error) *error = opened.error();
        return false;
    }
    Adopt(std::move(opened).value());
    return true;
}

void GifPlayer::Adopt(gfx::codec::GifAnimation animation) {
    Stop();
    animation_.emplace(std::move(animation));
    std::vector<int> delays;
    // One delay per frame, in frame order, so index k holds frame k's delay.
    for (int k = 0; k < animation_->frameCount(); ++k) delays.push_back(animation_->frame(k).delayMs);
    playback_ = show::GifPlayback(std::move(delays), animation_->loops());
    transparent_ = animation_->transparent();
}

// An animation must be loaded first; the optional is dereferenced unchecked.
gfx::Bitmap32 GifPlayer::FirstFrame() { return animation_->ComposeFrame(0); }


void GifPlayer::SetScene(gfx::Bitmap32 backdrop, gfx::Rect placement, HWND target, win::DibSection& display,
                         compose::ColorRef backgroundColour) {
    // The display is held by pointer and must outlive the scene, until Stop or the next SetScene.
    scene_ = Scene{std::move(backdrop), placement, target, &display, backgroundColour};
}

void GifPlayer::Animate() {
    if (!animation_ || !scene_) return;
    if (held_) {
        // Animate during a hold only records the request; the release starts playback.
        startOnRelease_ = true;
        return;
    }
    // When Start yields no wait, no timer is armed and nothing plays.
    if (const auto wait = playback_.Start()) Arm(*wait);
}

void GifPlayer::Hold(bool hold) {
    // Without this check, a second Hold(true) would read timerArmed_ after the first had cleared
    // it, and the pending resume would be lost.
    if (hold == held_) return;
    held_ = hold;
    if (hold) {
        armOnRelease_ = timerArmed_;
        Disarm();
        return;
    }
    // A pending start wins over a resume; std::exchange clears each flag as it is read.
    if (std::exchange(startOnRelease_, false)) {
        Animate();
    } else if (std::exchange(armOnRelease_, false)) {
        // Resuming waits 1 ms rather than the rest of the old delay, so the next frame follows the
        // release almost at once.
        Arm(1);
    }
}

void GifPlayer::Stop() {
    Disarm();
    armOnRelease_ = startOnRelease_ = false;
    animation_.reset();
    playback_ = {};
    scene_.reset();
    canvas_ = {};
}

void GifPlayer::Arm(int waitMs) {
    if (!hwnd()) return;
    // If SetTimer fails, timerArmed_ stays false and the animation halts at the frame it shows.
    timerArmed_ = ::SetTimer(hwnd(), kTimerId, UINT(waitMs), nullptr) != 0;
}

void GifPlayer::Disarm() {
    if (timerArmed_ && hwnd()) ::KillTimer(hwnd(), kTimerId);
    timerArmed_ = false;
}

LRESULT GifPlayer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER && wp == kTimerId) {
        TimerTick();
        return 0;
    }
    return Window::HandleMessage(msg, wp, lp);
}

void GifPlayer::TimerTick() {
    // One-shot: every tick decides afresh whether and when the next one comes.
    Disarm();
    if (!animation_ || !scene_) return;
    const auto step = playback_.Tick();
    // No step means the playback has finished; the last frame stays on the display.
    if (!step) return;
    DrawFrame(step->frame);
    if (step->nextWaitMs) Arm(*step->nextWaitMs);
    // The log is called after the frame is drawn and the next tick armed.
    if (frameLog_) frameLog_(step->frame);
}

void GifPlayer::DrawFrame(int frame) {
    // A frame that cannot be drawn (out of memory) is skipped; the animation carries on, and no
    // exception may leave the window procedure.
    try {
        gfx::Bitmap32 picture = compose::PrepareGifPicture(animation_->ComposeFrame(frame), Transparent(),
                                                           scene_->backgroundColour, 0, compose::WindowsSystemColour);
        // When the sizes differ, the backdrop is copy-assigned; otherwise its pixels are copied
        // into the existing canvas and its memory is reused.
        if (canvas_.width() != scene_->backdrop.width() || canvas_.height() != scene_->backdrop.height()) {
            canvas_ = scene_->backdrop;
        } else {
            gfx::Copy(canvas_, 0, 0, scene_->backdrop);
        }
        // Transparent GIFs are blended over the backdrop; opaque ones overwrite the placement.
        const gfx::StretchStyle style{gfx::Filter::Linear, Transparent() ? gfx::DrawMode::Blend : gfx::DrawMode::Opaque};
        gfx::Stretch(canvas_, scene_->placement, picture, picture.bounds(), style);
        scene_->display->Assign(canvas_);
    } catch (const std::exception&) {
        common::TraceCaughtException("GIF frame");
        return;
    }
    // Only the placement changes from frame to frame; the rest of the display is the backdrop.
    const gfx::Rect& r = scene_->placement;
    RECT changed{r.left, r.top, r.right, r.bottom};
    RECT all{0, 0, scene_->display->width(), scene_->display->height()};
    // For example, a placement of {-10,0,50,40} on a 100x80 display is clipped to {0,0,50,40}; a
    // placement wholly off the display blits nothing.
    if (!::IntersectRect(&changed, &changed, &all)) return;
    win::WindowDc dc(scene_->target);
    if (!dc.get()) return;
    win::UniqueMemoryDc memory(::CreateCompatibleDC(dc.get()));
    // The display bitmap is the BitBlt source, copied unscaled to the same coordinates in the
    // target window.
    win::SelectedObject selected(memory.get(), scene_->display->get());
    ::BitBlt(dc.get(), changed.left, changed.top, changed.right - changed.left, changed.bottom - changed.top,
             memory.get(), changed.left, changed.top, SRCCOPY);
}

}  // namespace saver
