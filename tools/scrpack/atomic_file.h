#pragma once
// An output file that appears under its name only once it is complete: the bytes go to a
// temporary file in the same folder, which Commit renames over the target. Without Commit the
// temporary file is removed and the target stays as it was.

#include <filesystem>
#include <optional>

#include "common/package/file_io.h"

namespace scrpack {

class AtomicOutputFile {
public:
    // Throws std::runtime_error naming the target when the temporary file cannot be created.
    explicit AtomicOutputFile(std::filesystem::path target);
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;
    ~AtomicOutputFile();

    package::ByteSink& sink() { return *file_; }

    // Closes and renames; throws std::runtime_error naming the target on failure.
    void Commit();

private:
    std::filesystem::path target_;
    std::filesystem::path temp_;
    std::optional<package::OutputFile> file_;
    bool committed_ = false;
};

}  // namespace scrpack
