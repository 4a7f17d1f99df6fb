#pragma once
// An extracted file owned by whoever holds this: it is removed when the owner is done with it,
// also when a prepared item is dropped before it was used.

#include <system_error>
#include <utility>

#include "common/debug_output.h"
#include "common/files/file_ops.h"
#include "common/files/file_path.h"

namespace package {

class TempFile {
public:
    TempFile() = default;
    explicit TempFile(common::FilePath path) : path_(std::move(path)) {}
    ~TempFile() { Remove(); }
    TempFile(TempFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}
    TempFile& operator=(TempFile&& other) noexcept {
        if (this != &other) {
            Remove();
            path_ = std::exchange(other.path_, {});
        }
        return *this;
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const common::FilePath& path() const { return path_; }
    bool empty() const { return path_.empty(); }

    // Removes the file now; nothing is owned afterwards. A file that cannot go (still open
    // elsewhere) is left behind with a trace.
    void Remove() noexcept {
        if (path_.empty()) return;
        if (const std::error_code error = common::RemoveFile(path_)) {
            try {
                common::DebugOutput("temporary file not removed: " + error.message());
            } catch (...) {
            }
        }
        path_.clear();
    }

private:
    common::FilePath path_;
};

}  // namespace package
