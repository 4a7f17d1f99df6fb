#include "show/drift_playback.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace show {

double FramePeriodMs(int refreshHz) {
    // Below 20 Hz or above 500 Hz no display is meant: a driver's placeholder value.
    if (refreshHz < 20 || refreshHz > 500) refreshHz = 60;
    return 1000.0 / refreshHz;
}

int RunDrift(const DriftPacing& pacing, trans::FrameClock& clock, DriftRequests& requests,
             const std::function<void(double)>& frame) {
    if (pacing.durationMs <= 0 || pacing.periodMs <= 0) return 0;
    const double period = pacing.periodMs;
    const double duration = pacing.durationMs;
    uint32_t last = clock.TickCount();
    double played = 0;  // milliseconds of the drift gone by, the paused ones left out
    double due = period;
    int frames = 0;
    while (!requests.stop) {
        const uint32_t now = clock.TickCount();
        // Unsigned difference: right across a wrap of the tick counter.
        const double step = double(uint32_t(now - last));
        last = now;
        if (requests.paused) {
            clock.Sleep(kDriftSleepSliceMs);
            continue;
        }
        played += step;
        if (played < due) {
            clock.Sleep(kDriftSleepSliceMs);
            continue;
        }
        // A late frame shows the last moment of the period grid that has passed, so that the
        // frames after it keep their spacing and none is made up for.
        due = std::max(due, std::floor(played / period) * period);
        const double t = std::min(1.0, due / duration);
        frame(t);
        ++frames;
        if (t >= 1.0) break;
        due += period;
    }
    return frames;
}

DriftGaps MeasureGaps(std::span<const uint32_t> shownAt, double periodMs) {
    DriftGaps g;
    for (size_t i = 1; i < shownAt.size(); ++i) {
        const uint32_t gap = shownAt[i] - shownAt[i - 1];
        ++g.gaps;
        if (gap <= 1.5 * periodMs) ++g.withinOneAndAHalf;
        g.worstMs = std::max(g.worstMs, gap);
    }
    return g;
}

std::string DescribeGaps(const DriftGaps& gaps, double periodMs) {
    char line[128];
    std::snprintf(line, sizeof line, "drift: %d gaps at %.2f ms, %d within 1.5x, worst %u ms", gaps.gaps, periodMs,
                  gaps.withinOneAndAHalf, unsigned(gaps.worstMs));
    return line;
}

}  // namespace show
