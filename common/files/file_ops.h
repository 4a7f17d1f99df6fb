#pragma once
// The few file-system operations the programs make, on FilePath. Each reports the system's
// reason for a failure instead of throwing.
#include <cstdint>
#include <optional>
#include <system_error>

#include "common/files/file_path.h"

namespace common {

// A file that is not there counts as removed.
std::error_code RemoveFile(const FilePath& file);
// Replaces `to` when it exists.
std::error_code RenameFile(const FilePath& from, const FilePath& to);
// The folder and every missing folder above it; a folder already there is no error.
std::error_code CreateFolders(const FilePath& folder);
bool PathExists(const FilePath& path);
bool IsFolder(const FilePath& path);
std::optional<uint64_t> FileSize(const FilePath& file, std::error_code& error);

}  // namespace common
