#pragma once
// Where prepared entries wait between their preparation and the writing of the package: in memory
// up to a budget, beyond it in work files in a folder beside the output (named as its parts are,
// part_files.h, so a later build removes it when this one was killed). Memory use therefore stays
// bounded however large the collection. Used from several threads.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "common/package/byte_source.h"

namespace scrpack {

class Spool {
public:
    // `folder` is created on first use and must not exist.
    Spool(std::filesystem::path folder, uint64_t memoryBudget);
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;
    // Removes the work folder with everything in it; sources handed out must be gone by then.
    ~Spool();

    // A new work file's name (the folder is created on first use).
    std::filesystem::path NewFile();

    // The bytes as a source: kept in memory while the budget allows, else written to a work file.
    std::shared_ptr<const package::ByteSource> Keep(std::vector<uint8_t> bytes);

    // Whether `bytes` more fit in memory now (and reserves them when they do).
    bool Reserve(uint64_t bytes);

private:
    std::filesystem::path folder_;
    uint64_t budget_;
    std::atomic<uint64_t> inMemory_{0};
    std::mutex mutex_;
    bool created_ = false;
    int count_ = 0;
};

}  // namespace scrpack
