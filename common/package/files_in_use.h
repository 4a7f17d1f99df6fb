#pragma once
// Names of extracted files that a device still holds open: the clip playing and clips whose
// device is still closing. The worker that extracts the next clip picks a name none of them has,
// and waits for one to come free when all are taken.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <vector>

namespace package {

class FilesInUse {
public:
    void Add(const std::filesystem::path& file);
    // The file is closed and gone: its name may be written again.
    void Release(const std::filesystem::path& file);
    bool Contains(const std::filesystem::path& file) const;

    // The first of `candidates` not in use. While every one is, waits for a release; gives up
    // with an empty path once `cancel` is set.
    std::filesystem::path FirstFree(std::initializer_list<std::filesystem::path> candidates,
                                    const std::atomic<bool>& cancel) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable released_;
    std::vector<std::filesystem::path> files_;
};

}  // namespace package
