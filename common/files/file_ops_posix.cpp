/*
 * Implements the file operations with the C library and POSIX stat and mkdir, turning errno into
 * generic-category error codes.
 */
#include "common/files/file_ops.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

namespace common {
namespace {

std::error_code LastError() { return {errno, std::generic_category()}; }

}  // namespace

std::error_code RemoveFile(const FilePath& file) {
    // errno is read only after a failed remove; ENOENT counts as success.
    if (std::remove(file.c_str()) == 0 || errno == ENOENT) return {};
    return LastError();
}

std::error_code RenameFile(const FilePath& from, const FilePath& to) {
    return std::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code CreateFolders(const FilePath& folder) {
    if (folder.empty() || IsFolder(folder)) return {};
    const FilePath parent = folder.parent_path();
    // Recursion creates parents first and stops at an existing folder, or when parent_path returns
    // the same path.
    if (parent != folder) {
        if (const std::error_code error = CreateFolders(parent)) return error;
    }
    // EEXIST alone is not enough, because a file of that name must not pass for a folder.
    if (::mkdir(folder.c_str(), 0777) == 0 || (errno == EEXIST && IsFolder(folder))) return {};
    return LastError();
}

bool PathExists(const FilePath& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0;
}

bool IsFolder(const FilePath& path) {
    struct stat s {};
    return ::stat(path.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

std::optional<uint64_t> FileSize(const FilePath& file, std::error_code& error) {
    struct stat s {};
    if (::stat(file.c_str(), &s) != 0) {
        error = LastError();
        return std::nullopt;
    }
    // Anything other than a regular file is reported as is_a_directory.
    if (!S_ISREG(s.st_mode)) {
        error = std::make_error_code(std::errc::is_a_directory);
        return std::nullopt;
    }
    error.clear();
    return uint64_t(s.st_size);
}

}  // namespace common
