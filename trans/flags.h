#pragma once
// The requests and state of one transition run, shared between the thread that shows the pictures
// and the worker that runs it; every run has flags of its own. Each flag has one writer; the other side only polls, so a missed write
// costs at most one frame.

#include <atomic>

namespace trans {

struct TransitionFlags {
    std::atomic<bool> TransitionRunning{false};  // cleared by the worker, last
    std::atomic<bool> StopRequested{false};      // end at the next frame
    std::atomic<bool> SkipRequested{false};      // end early, showing the finished picture
    std::atomic<bool> SuppressFinalPaint{false}; // the stop leaves out the final paint (shutdown)

    bool EndRequested() const { return StopRequested.load() || SkipRequested.load(); }

    // The start of a transition: fresh requests, running. SuppressFinalPaint stays as it is.
    void Begin() {
        StopRequested = false;
        SkipRequested = false;
        TransitionRunning = true;
    }
};

}  // namespace trans
