#pragma once
// Frame timing of transitions on Windows: the system's millisecond counter and sleep, and the
// 1 ms timer resolution a transition holds while it runs.

#include <cstdint>

#include "trans/clock.h"

namespace saver {

// timeGetTime follows the timer resolution (GetTickCount keeps its 15.6 ms steps), so a 9 ms
// frame is measured as 9 ms.
class SystemFrameClock final : public trans::FrameClock {
public:
    uint32_t TickCount() override;
    void Sleep(int ms) override;
};

// Asks for 1 ms timer resolution for its lifetime, so that the worker's 1 ms sleeps last about
// 1 ms instead of the default 15.6 ms and a 9 ms frame is not stretched to 15.6 ms.
class FineTimerResolution {
public:
    FineTimerResolution();
    ~FineTimerResolution();
    FineTimerResolution(const FineTimerResolution&) = delete;
    FineTimerResolution& operator=(const FineTimerResolution&) = delete;

    bool granted() const { return granted_; }

private:
    bool granted_ = false;
};

}  // namespace saver
