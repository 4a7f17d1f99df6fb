/*
 * Implements the real clock with the standard steady clock and the calling thread's sleep.
 */
#include "trans/clock.h"

#include <chrono>
#include <thread>

namespace trans {

uint32_t SteadyFrameClock::TickCount() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // Truncating to 32 bits makes the counter wrap like the system one.
    return uint32_t(uint64_t(ms.count()));
}

void SteadyFrameClock::Sleep(int ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else {
        // A zero or negative delay yields the thread rather than sleeping.
        std::this_thread::yield();
    }
}

}  // namespace trans
