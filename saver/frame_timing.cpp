/*
 * Implements the frame clock with timeGetTime and Sleep, and a scoped 1 ms timer-resolution
 * request that is released only if it was granted.
 */
#include "saver/frame_timing.h"

#include <windows.h>
#include <mmsystem.h>

namespace saver {

namespace {
constexpr UINT kResolutionMs = 1;
}

uint32_t SystemFrameClock::TickCount() { return ::timeGetTime(); }

// A negative or zero wait becomes Sleep(0).
void SystemFrameClock::Sleep(int ms) { ::Sleep(ms > 0 ? DWORD(ms) : 0); }

FineTimerResolution::FineTimerResolution() : granted_(::timeBeginPeriod(kResolutionMs) == TIMERR_NOERROR) {}

FineTimerResolution::~FineTimerResolution() {
    if (granted_) ::timeEndPeriod(kResolutionMs);
}

}  // namespace saver
