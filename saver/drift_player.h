#pragma once
// Plays a still picture's slow pan and zoom on one window while the item shows: the frames are
// drawn on a thread of their own, paced by the frame clock at the display's refresh, straight
// into the window's display bitmap (only the picture's area: the rest holds the item's frame
// already); then a synchronous call has the window's thread put that area on the screen. So the
// window thread only blits, nothing is copied, and the display bitmap always holds what is on the
// screen (the next transition starts from it).

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/job_thread.h"
#include "gfx/bitmap32.h"
#include "gfx/dib_section_win.h"
#include "gfx/photoframe/drift_frames.h"
#include "show/drift_playback.h"

namespace saver {

class DriftPlayer {
public:
    // Create and use on the thread that owns the target windows (the frames arrive there).
    DriftPlayer();
    // Stops a running drift and waits for it; the display and the target must still exist, so
    // declare the player after them.
    ~DriftPlayer();
    DriftPlayer(const DriftPlayer&) = delete;
    DriftPlayer& operator=(const DriftPlayer&) = delete;

    // Drifts `frames` on `target`, whose picture `display` holds the drift's first frame, over
    // `durationMs`, one frame every `periodFactor` display refreshes. A drift still running is
    // stopped first.
    void Start(HWND target, win::DibSection& display, photoframe::DriftFrames frames, int durationMs,
               int periodFactor = 1);

    // Ends the drift and waits for its thread, carrying out its frame calls meanwhile; the screen
    // keeps the last frame. Nothing happens when none runs.
    void Stop();

    // While paused (the display is off, say) no frame is drawn and the time does not count: the
    // drift goes on from where it stood. Holds for later drifts too, until unpaused.
    void SetPaused(bool paused);

    bool Running() const { return run_ != nullptr; }

    // The frame period the drift keeps: the primary display's refresh.
    double periodMs() const { return periodMs_; }

private:
    struct Run;
    class FramePort;

    void Present(uint64_t serial);
    void Ended(uint64_t serial);
    void Reap();

    std::unique_ptr<FramePort> port_;
    double periodMs_;
    bool paused_ = false;
    uint64_t nextSerial_ = 1;
    std::unique_ptr<Run> run_;
    // Last: the thread ends (its jobs done) before what they use goes.
    common::JobThread jobs_;
};

}  // namespace saver
