#pragma once
// An output file that appears under its name only once it is complete: the bytes go to a part file
// in the same folder (part_files.h), which Commit renames over the target. Without Commit the part
// file is removed and the target stays as it was.

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/package/file_io.h"
#include "errors.h"

namespace scrpack {

// Run before any work, so that a bad -o fails at once rather than after it: refuses (OutputError) a
// target that is a folder or no regular file, and one whose folder takes no new file, found by
// creating and removing a part file there. Removes the parts of earlier writers of `target` that
// are gone, and returns a note for each.
std::vector<std::string> PrepareOutput(const std::filesystem::path& target);

class AtomicOutputFile {
public:
    // Throws OutputError naming the target and the system's reason when the part file cannot be
    // created. Commit checks `cancel`, when given: a command stopped by Ctrl+C writes nothing.
    explicit AtomicOutputFile(std::filesystem::path target, const std::atomic<bool>* cancel = nullptr);
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
    ~AtomicOutputFile();

    package::ByteSink& sink() { return *file_; }

    // After a write to sink() came up short: throws OutputError with the system's reason when this
    // file failed; returns when it did not, and the cause lies with what was being copied.
    void ThrowIfFailed() const;

    // Closes and renames; throws BuildInterrupted when cancelled, OutputError naming the target
    // and the system's reason when the data cannot be finished or renamed.
    void Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::optional<package::OutputFile> file_;
    const std::atomic<bool>* cancel_;
    bool committed_ = false;
};

}  // namespace scrpack
