/*
 * Uses kill with signal 0, which probes for a process without signalling it. EPERM means a process
 * exists but belongs to another user.
 */
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "process.h"

namespace scrpack {

uint64_t CurrentProcessId() { return uint64_t(::getpid()); }

bool ProcessIsRunning(uint64_t id) {
    // Ids outside the positive range of pid_t cannot name a process. Zero is refused because kill
    // treats 0 as the caller's own process group.
    if (id == 0 || id > uint64_t(INT32_MAX)) return false;
    return ::kill(pid_t(id), 0) == 0 || errno == EPERM;
}

}  // namespace scrpack
