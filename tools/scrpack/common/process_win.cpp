/*
 * Probes a process id by opening it with limited query rights. An invalid-parameter failure means
 * no such process, and an open process whose exit code is not STILL_ACTIVE has ended.
 */
#include <windows.h>

#include "handles/handles.h"
#include "process.h"

namespace scrpack {

uint64_t CurrentProcessId() { return GetCurrentProcessId(); }

bool ProcessIsRunning(uint64_t id) {
    if (id == 0 || id > 0xFFFFFFFFu) return false;
    const win::UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(id)));
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;  // denied: it exists
    DWORD code = 0;
    // A failed exit-code query counts as running, so an unknown state never gets a part swept.
    return !GetExitCodeProcess(process.get(), &code) || code == STILL_ACTIVE;
}

}  // namespace scrpack
