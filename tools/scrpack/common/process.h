#pragma once
// Just enough about processes to tell whether the writer of an unfinished file still runs.

#include <cstdint>

namespace scrpack {

uint64_t CurrentProcessId();

// False only when no process of that id exists now; a process this user may not inspect counts as
// running.
bool ProcessIsRunning(uint64_t id);

}  // namespace scrpack
