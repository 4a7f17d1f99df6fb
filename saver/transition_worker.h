#pragma once
// The transition worker of one window: runs an effect on its own thread while the window's thread
// keeps serving messages, timers and music. The worker owns private copies of the pictures; every
// paint it makes is carried out on the window's thread through a synchronous call, during which
// the worker waits, so the screen and the display bitmap are only ever touched by that thread.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "common/job_thread.h"
#include "gfx/bitmap32.h"
#include "trans/flags.h"
#include "trans/painter.h"
#include "trans/row_splitter.h"
#include "gfx/dib_section_win.h"

namespace saver {

class TransitionWorker {
public:
    // Create and use on the thread that owns the target windows (the paint calls arrive there).
    TransitionWorker();
    // Stops a running transition and waits for it without its completion notification; the
    // display bitmap and the target must still exist, so declare the worker after them.
    ~TransitionWorker();
    TransitionWorker(const TransitionWorker&) = delete;
    TransitionWorker& operator=(const TransitionWorker&) = delete;

    // Starts `effect` on `target`, whose picture is `display` (the DIB the window shows; the old
    // picture is taken from it, so start while it still shows the old one). `frame` is copied.
    // Every paint is applied to `display`; at each frame's end the rectangle holding all that the
    // frame changed is blitted to the target's client area (the whole of `display`, stretched, when
    // the two sizes differ), and the final paint at once. A number outside
    // 0..120 runs a random effect.
    //
    // Effect 0, an empty frame or a failure to set the transition up show `frame` at once and
    // return false: no worker runs and `onFinished` is not called. Otherwise returns true, and
    // `onFinished` runs on this thread after the worker has ended (from the message loop).
    // A transition that is still running or not yet reaped is stopped and reaped first (its
    // notification runs).
    bool Start(HWND target, win::DibSection& display, const gfx::Bitmap32& frame, int effect, int frameDelayMs,
               int steps, std::function<void()> onFinished);

    // As Start, but the frame's memory becomes the transition's new picture instead of a copy of
    // it, and `frame` receives in exchange the memory of an earlier run's picture (of the same
    // size, or empty; its pixels undefined) for the caller to draw a later frame in. `opaque`
    // says every pixel of `frame` has alpha 255 (the fades then need not make it so). When no
    // worker runs (see Start), `frame` is shown at once and keeps its pixels.
    bool StartExchanging(HWND target, win::DibSection& display, gfx::Bitmap32& frame, bool opaque, int effect,
                         int frameDelayMs, int steps, std::function<void()> onFinished);

    // Makes the three pictures of a width x height transition ahead, on a thread of its own, so
    // that the first transition of a show does not pay for fresh memory on its way to the screen
    // (at 3840 x 2160 about 0.3 s of first page touches). A Start before they are ready makes its
    // own; the next Start takes them then.
    void Reserve(int width, int height);

    // True from a Start that made a worker until its completion notification begins.
    bool Running() const { return run_ != nullptr; }

    // Requests to the running transition, if any; each run starts without requests. A skip ends
    // it early on its finished picture; a stop ends it at its next frame, with the final paint
    // left out when `suppressFinalPaint`.
    void RequestSkip();
    void RequestStop(bool suppressFinalPaint);

    // A presentation step during a transition: asks it to skip and waits for its end, carrying out
    // its paint calls meanwhile, then reaps it with its completion notification.
    void SkipAndWait();

    // The close path: requests a stop and waits for the worker, carrying out its paint calls
    // meanwhile (it is blocked on them), then reaps it without the completion notification. The
    // target window must still exist.
    void StopAndWait();

    // The frame clock's tick (timeGetTime, ms) at which each frame of the last reaped run was on
    // the target, for pacing measurements; the final paint is not a frame.
    const std::vector<uint32_t>& LastFrameEnds() const { return lastFrameEnds_; }

    // What the frames of the last reaped run cost this thread, for the same measurements: applying
    // paints and draws to the display, blitting, and the most one frame took for both; and how long
    // the worker waited in its calls to this thread for them, which is that work and the hand-over
    // between the two threads both ways.
    struct WindowThreadCosts {
        double paintMs = 0;
        double blitMs = 0;
        double worstFrameMs = 0;
        double workerCallMs = 0;
    };
    const WindowThreadCosts& LastCosts() const { return lastCosts_; }

private:
    struct Run;
    class PaintPort;

    bool Launch(HWND target, win::DibSection& display, const gfx::Bitmap32& frame, gfx::Bitmap32* exchange,
                bool opaque, int effect, int frameDelayMs, int steps, std::function<void()> onFinished);
    // The old picture from the display, and the new one from `frame` when `copyFrame`, sized
    // to the frame, on both threads.
    void TakePictures(const win::DibSection& display, const gfx::Bitmap32& frame, bool copyFrame,
                      trans::TransitionPictures& pictures);
    void Paint(uint64_t serial, const void* request);
    // Carries out a splittable paint on the display's `rows`, writing only rows that differ, and
    // returns the rows written.
    gfx::Rect PaintChangedRows(const gfx::Bitmap32& source, const trans::PaintCall& call, const gfx::Rect& rows);
    bool Draw(uint64_t serial, const void* request);
    // The kept paints of a frame (a trans::PaintBatch), carried out together.
    void ApplyBatch(uint64_t serial, const void* batch);
    void FrameDone(uint64_t serial, const void* batch);
    // Notes a changed rectangle of the display: shown at the frame's end, or at once outside a frame.
    void Changed(const gfx::Rect& rect, bool inFrame);
    void ShowUnshown();
    // Runs `draw` over `rows` of the display, on two threads when they are many.
    void DrawRows(const trans::PixelRows& target, const gfx::Rect& rows, const trans::RowDraw& draw);
    void Ended(uint64_t serial);
    void Wait();
    void Reap(bool notify);
    void ShowAtOnce(HWND target, win::DibSection& display, const gfx::Bitmap32& frame);
    // The reserved pictures become the spare ones once they are ready and the spare ones are not
    // of their size already.
    void TakeReserved();

    std::unique_ptr<PaintPort> port_;
    // Runs the transitions, one at a time; made with the worker so that a start does not wait
    // for a new thread. Before port_ goes, it has ended.
    common::JobThread jobs_;
    // Draws large frames on two threads; made at the first such frame and kept with the worker.
    std::unique_ptr<trans::RowSplitter> splitter_;
    std::unique_ptr<Run> run_;
    uint64_t nextSerial_ = 1;
    std::vector<uint32_t> lastFrameEnds_;
    WindowThreadCosts lastCosts_;
    // The last run's pictures, kept for the next one to reuse (three frames of the display's size).
    trans::TransitionPictures spare_;
    // Pictures made ahead by Reserve on reserver_, ready when reserved_ is set.
    trans::TransitionPictures reserve_;
    std::atomic<bool> reserved_{false};
    std::thread reserver_;
};

}  // namespace saver
