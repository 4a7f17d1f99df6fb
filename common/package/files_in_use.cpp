/*
 * Keeps a mutex-guarded list of file names in use. A worker can wait, watching a cancel flag,
 * until one of several candidate names is absent from the list, and Release wakes waiters after
 * dropping the lock.
 */
#include "common/package/files_in_use.h"

#include <algorithm>
#include <chrono>

namespace package {

// Duplicates are kept, so a name added twice stays in use until it is released twice.
void FilesInUse::Add(const common::FilePath& file) {
    std::lock_guard lock(mutex_);
    files_.push_back(file);
}

void FilesInUse::Release(const common::FilePath& file) {
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find(files_.begin(), files_.end(), file);
        // Releasing an unknown name does nothing and wakes no one.
        if (it == files_.end()) return;
        files_.erase(it);
    }
    released_.notify_all();
}

bool FilesInUse::Contains(const common::FilePath& file) const {
    std::lock_guard lock(mutex_);
    return std::find(files_.begin(), files_.end(), file) != files_.end();
}

// Candidates are tried in the order given, so an earlier name wins when several are free. The lock
// is held while checking and let go only during the wait.
common::FilePath FilesInUse::FirstFree(std::initializer_list<common::FilePath> candidates,
                                            const std::atomic<bool>& cancel) const {
    std::unique_lock lock(mutex_);
    for (;;) {
        for (const auto& candidate : candidates) {
            if (std::find(files_.begin(), files_.end(), candidate) == files_.end()) return candidate;
        }
        if (cancel.load()) return {};
        // The cancel flag is set without this mutex, so the wait looks at it again now and then.
        released_.wait_for(lock, std::chrono::milliseconds(20));
    }
}

}  // namespace package
