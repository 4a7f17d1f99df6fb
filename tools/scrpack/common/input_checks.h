#pragma once
// Checks on the files a build reads and writes, made before any of them is opened: a FIFO would
// block the build, a device would never end, and an output that is one of the inputs would be
// destroyed by its own build.

#include <filesystem>
#include <string>
#include <vector>

#include "common/package/file_io.h"

namespace scrpack {

// Empty when `path` is a regular file that can be read (links followed); otherwise the reason:
// "does not exist", "is a folder", "is a FIFO (named pipe)", "is a device", ...
std::string SpecialFileProblem(const std::filesystem::path& path);

// Why a read of `in` came up short, for "cannot read <file>: <reason>": the system's reason, or
// that the file has become shorter since it was opened.
std::string ReadFailureReason(const package::InputFile& in);

// Throws BuildError when `output` is the same file as one of `inputs` (by the file system's
// identity, so links and other spellings of the name count too).
void RefuseOutputAmongInputs(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs);

}  // namespace scrpack
