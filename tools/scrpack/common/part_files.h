#pragma once
// Unfinished outputs, and the work folders beside them, carry their writer's process id in their
// name ("Show.scr.part-4711-83625"): a run stopped by SIGKILL or a power cut cannot remove its own,
// and a later run tells those whose writer is gone from those another run is still writing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "process.h"

namespace scrpack {

// Beside `target`: its name, ".part-", this process's id, "-" and `tag`.
std::filesystem::path PartPath(const std::filesystem::path& target, std::string_view tag);

// The writer's process id when `name` is a part name of `targetName` as PartPath makes them.
std::optional<uint64_t> PartWriter(std::string_view name, std::string_view targetName);

struct SweptParts {
    std::vector<std::filesystem::path> removed;
    std::vector<std::string> failed;  // "<path>: <reason>" for those that could not be removed
};

using ProcessRunningFn = bool (*)(uint64_t);

// Removes the part files and folders of `target` whose writer is no longer running. Parts of other
// outputs, of running writers and of this process stay.
SweptParts SweepStaleParts(const std::filesystem::path& target, ProcessRunningFn running = ProcessIsRunning);

}  // namespace scrpack
