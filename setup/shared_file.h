#pragma once
// The program's own file as a byte source, opened for reading while others may read and write it,
// so start-up and the copy work while the file is open elsewhere.

#include <windows.h>

#include <optional>

#include "common/files/file_path.h"
#include "common/package/byte_source.h"
#include "handles/handles.h"

namespace setup {

class SharedFile final : public package::ByteSource {
public:
    static std::optional<SharedFile> Open(const common::FilePath& path);

    uint64_t Size() const override { return size_; }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override;

private:
    SharedFile(win::UniqueFile file, uint64_t size) : file_(std::move(file)), size_(size) {}
    win::UniqueFile file_;
    uint64_t size_ = 0;
};

// The running program's own file.
common::FilePath OwnPath();

}  // namespace setup
