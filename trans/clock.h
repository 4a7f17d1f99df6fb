#pragma once
// Time as the frame runner sees it: a millisecond tick counter that may wrap, and a sleep.
// Injected so that tests run every effect without waiting.

#include <cstdint>

namespace trans {

class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual uint32_t TickCount() = 0;  // milliseconds; wraps at 2^32 like the system counter
    virtual void Sleep(int ms) = 0;
};

// The real clock: a monotonic counter and the thread's own sleep.
class SteadyFrameClock final : public FrameClock {
public:
    uint32_t TickCount() override;
    void Sleep(int ms) override;
};

// A clock that only moves when slept on: every frame takes exactly its delay and no real time.
class InstantFrameClock final : public FrameClock {
public:
    uint32_t TickCount() override { return now_; }
    void Sleep(int ms) override { now_ += uint32_t(ms > 0 ? ms : 0); }

private:
    uint32_t now_ = 0;
};

}  // namespace trans
