#pragma once
// Waiting on another thread without blocking the ones that talk to this thread: a worker that
// sends to a window of this thread (SendMessage) gets its answer while this thread waits for it.

#include <windows.h>

namespace win {

// Returns once `event` is signalled, carrying out the messages other threads send to this one
// meanwhile. Posted messages and input stay queued.
void WaitServingSentMessages(HANDLE event);

}  // namespace win
