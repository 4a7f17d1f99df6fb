#pragma once
// Files as byte sources and sinks. Paths are common::FilePath, so on Windows they open by
// their wide name and any folder or file name works.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "common/files/file_path.h"
#include "common/package/byte_source.h"

namespace package {

class OutputFile;

// A file opened for reading; others may read it meanwhile but not write it.
class InputFile final : public ByteSource {
public:
    // nullopt when the file cannot be opened.
    static std::optional<InputFile> Open(const common::FilePath& path);
    // The same, with the system's reason in `error` when it fails.
    static std::optional<InputFile> Open(const common::FilePath& path, std::error_code& error);

    InputFile(InputFile&& other) noexcept
        : handle_(other.handle_), size_(other.size_), readError_(other.readError_.load()) {
        other.handle_ = kNone;
    }
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() override;

    uint64_t Size() const override { return size_; }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override;

    // The system's reason for the last read that failed; false while none did, and when a read
    // came up short only because the file is now shorter than when it was opened.
    std::error_code readError() const;

private:
    friend uint64_t CopyBetweenFiles(const InputFile&, uint64_t, uint64_t, OutputFile&);
    static constexpr intptr_t kNone = -1;  // an invalid descriptor and INVALID_HANDLE_VALUE alike
    InputFile(intptr_t handle, uint64_t size) : handle_(handle), size_(size) {}

    intptr_t handle_ = kNone;
    uint64_t size_ = 0;
    // Reads are const and may run on several threads: the failure's code is kept atomically.
    mutable std::atomic<int> readError_{0};
};

// A file created (or truncated) for writing.
class OutputFile final : public ByteSink {
public:
    // nullopt when the file cannot be created.
    static std::optional<OutputFile> Create(const common::FilePath& path);
    // The same, with the system's reason in `error` when it fails.
    static std::optional<OutputFile> Create(const common::FilePath& path, std::error_code& error);

    OutputFile(OutputFile&& other) noexcept : handle_(other.handle_), error_(other.error_) { other.handle_ = kNone; }
    OutputFile& operator=(OutputFile&& other) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile() override;

    bool Write(std::span<const uint8_t> bytes) override;

    // Closes the file; false when the system reports that the data may not all have reached it.
    bool Close();

    // The system's reason for the first Write or Close that failed; false while none did. A full
    // disk is told apart from a damaged input this way.
    const std::error_code& error() const { return error_; }

private:
    friend uint64_t CopyBetweenFiles(const InputFile&, uint64_t, uint64_t, OutputFile&);
    static constexpr intptr_t kNone = -1;
    explicit OutputFile(intptr_t handle) : handle_(handle) {}
    void Fail(std::error_code error) {
        if (!error_) error_ = error;
    }

    intptr_t handle_ = kNone;
    std::error_code error_;
};

// The system's own words for a file error ("No space left on device"; on Windows its message
// text, as UTF-8).
std::string ErrorText(const std::error_code& error);

// Appends `length` bytes from `offset` of `in` to `out` inside the system where it can (Linux:
// copy_file_range, no copy through this process); returns the bytes copied that way, which may be
// fewer (none on other systems): the caller copies the rest itself.
uint64_t CopyBetweenFiles(const InputFile& in, uint64_t offset, uint64_t length, OutputFile& out);

}  // namespace package
