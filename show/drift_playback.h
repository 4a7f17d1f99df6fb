#pragma once
// The clock of a drifting picture: one frame per display refresh across the item's time on
// screen, each at the progress of the moment it is due, until the end framing is reached or the
// show stops it. The frames themselves are drawn by the caller; this only decides when, and at
// which progress, so that a worker can run it and tests can run it without waiting.

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "trans/clock.h"

namespace show {

// What other threads ask of a running drift.
struct DriftRequests {
    std::atomic<bool> stop{false};
    // The display is off (or the show holds still): no frames, and the time does not count, so
    // the drift goes on from where it stood.
    std::atomic<bool> paused{false};
};

struct DriftPacing {
    double periodMs = 1000.0 / 60;  // one frame per display refresh
    int durationMs = 5000;          // the item's time on screen: progress 0 at its start, 1 at its end
};

// The frame period for a display refresh rate in Hz; rates the system reports as unknown (0, 1)
// or out of any real range count as 60 Hz.
double FramePeriodMs(int refreshHz);

// The longest a stop or pause waits to be noticed, in milliseconds.
inline constexpr int kDriftSleepSliceMs = 1;

// Calls `frame(t)` once per period with the progress t (0..1] of its due time, from one period
// after the start (progress 0 is on screen already: the transition ended there) up to the frame
// at progress 1, then returns. A frame that is late makes the next one due a period after it
// (frames are dropped, never queued). Returns the number of frames drawn.
int RunDrift(const DriftPacing& pacing, trans::FrameClock& clock, DriftRequests& requests,
             const std::function<void(double)>& frame);

// How evenly a drift's frames reached the screen: the gaps between the moments they were shown
// (milliseconds of a wrapping tick counter), against the frame period.
struct DriftGaps {
    int gaps = 0;
    int withinOneAndAHalf = 0;  // gaps of at most 1.5 periods
    uint32_t worstMs = 0;
};
DriftGaps MeasureGaps(std::span<const uint32_t> shownAt, double periodMs);
// One line for the debug output, read by the pacing probe:
// "drift: <gaps> gaps at <period> ms, <within> within 1.5x, worst <worst> ms".
std::string DescribeGaps(const DriftGaps& gaps, double periodMs);

}  // namespace show
