/*
 * Implements the file operations with the wide-character Win32 calls, reporting GetLastError as
 * system-category error codes.
 */
#include "common/files/file_ops.h"

#include <windows.h>

namespace common {
namespace {

// Must run straight after the failing call, before any other call can change the thread's last
// error.
std::error_code LastError() { return {int(::GetLastError()), std::system_category()}; }

DWORD Attributes(const FilePath& path) { return ::GetFileAttributesW(path.c_str()); }

}  // namespace

std::error_code RemoveFile(const FilePath& file) {
    if (::DeleteFileW(file.c_str())) return {};
    const DWORD code = ::GetLastError();
    // A missing folder on the way counts like a missing file, so deleting below a removed folder
    // also succeeds.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return {};
    return {int(code), std::system_category()};
}

std::error_code RenameFile(const FilePath& from, const FilePath& to) {
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) ? std::error_code() : LastError();
}

std::error_code CreateFolders(const FilePath& folder) {
    if (folder.empty() || IsFolder(folder)) return {};
    const FilePath parent = folder.parent_path();
    if (parent != folder) {
        if (const std::error_code error = CreateFolders(parent)) return error;
    }
    if (::CreateDirectoryW(folder.c_str(), nullptr)) return {};
    // Saved before IsFolder makes another call, then dropped if the folder exists after all, for
    // example when another process created it in between.
    const std::error_code error = LastError();
    return IsFolder(folder) ? std::error_code() : error;
}

// INVALID_FILE_ATTRIBUTES marks any failure of the query, not only a missing path.
bool PathExists(const FilePath& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

bool IsFolder(const FilePath& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<uint64_t> FileSize(const FilePath& file, std::error_code& error) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data)) {
        error = LastError();
        return std::nullopt;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = std::make_error_code(std::errc::is_a_directory);
        return std::nullopt;
    }
    error.clear();
    // The size arrives in two 32-bit halves; high 1 and low 0 give 4294967296 bytes.
    return uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

}  // namespace common
