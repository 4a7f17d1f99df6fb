#pragma once
// Names of extracted files that a device still holds open: the clip playing and clips whose
// device is still closing. The worker that extracts the next clip picks a name none of them has,
// and waits for one to come free when all are taken.

#include <atomic>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "common/files/file_path.h"

namespace package {

class FilesInUse {
public:
    void Add(const common::FilePath& file);
    // The file is closed and gone: its name may be written again.
    void Release(const common::FilePath& file);
    bool Contains(const common::FilePath& file) const;

    // The first of `candidates` not in use. While every one is, waits for a release; gives up
    // with an empty path once `cancel` is set.
    common::FilePath FirstFree(std::initializer_list<common::FilePath> candidates,
                                    const std::atomic<bool>& cancel) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    std::vector<common::FilePath> files_;
};

}  // namespace package
