#pragma once
// An extracted file owned by whoever holds this: it is removed when the owner is done with it,
// also when a prepared item is dropped before it was used.

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/debug_output.h"

namespace package {

class TempFile {
public:
    TempFile() = default;
    explicit TempFile(std::filesystem::path path) : path_(std::move(path)) {}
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

    const std::filesystem::path& path() const { return path_; }
    bool empty() const { return path_.empty(); }

    // Removes the file now; nothing is owned afterwards. A file that cannot go (still open
    // elsewhere) is left behind with a trace.
    void Remove() noexcept {
        if (path_.empty()) return;
        std::error_code error;
        std::filesystem::remove(path_, error);
        if (error) {
            try {
                common::DebugOutput("temporary file not removed: " + error.message());
            } catch (...) {
            }
        }
        path_.clear();
    }

private:
    std::filesystem::path path_;
};

}  // namespace package
