#include "win/message_wait.h"

namespace win {

namespace {

// The wait wakes up at least this often, in case a wake-up for a sent message was missed.
constexpr DWORD kWaitSliceMs = 50;

}  // namespace

void WaitServingSentMessages(HANDLE event) {
    for (;;) {
        // Only sent messages wake it: input already queued would end every wait at once and spin.
        const DWORD woken = ::MsgWaitForMultipleObjectsEx(1, &event, kWaitSliceMs, QS_SENDMESSAGE, 0);
        if (woken == WAIT_OBJECT_0) return;
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace win
