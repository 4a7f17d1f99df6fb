#pragma once
// The bytes a decoder reads: a view of memory the caller keeps alive, or a whole file read into
// memory. Decoders only ever see a span, so tests and the package reader feed them from memory and
// files are one adapter.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/files/file_path.h"
#include "gfx/codec/result.h"

namespace gfx::codec {

class ByteSource {
public:
    // Files larger than this are refused before reading: no picture we show is anywhere near it.
    static constexpr uintmax_t kMaxFileBytes = uintmax_t(1) << 30;

    // Borrows the bytes; they must outlive the ByteSource.
    static ByteSource View(std::span<const uint8_t> bytes) { return ByteSource(bytes); }
    // Takes the bytes over.
    static ByteSource Own(std::vector<uint8_t> bytes) { return ByteSource(std::move(bytes)); }
    // Reads the whole file (common::FilePath carries wide names on Windows).
    static Result<ByteSource> ReadFile(const common::FilePath& path, uintmax_t maxBytes = kMaxFileBytes);

    std::span<const uint8_t> bytes() const { return view_; }
    size_t size() const { return view_.size(); }

    ByteSource(ByteSource&& other) noexcept { *this = std::move(other); }
    ByteSource& operator=(ByteSource&& other) noexcept;
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

private:
    explicit ByteSource(std::span<const uint8_t> view) : view_(view) {}
    explicit ByteSource(std::vector<uint8_t> owned) : owned_(std::move(owned)), view_(owned_) {}

    std::vector<uint8_t> owned_;
    std::span<const uint8_t> view_;
};

// The path as UTF-8 text, for messages.
std::string PathText(const common::FilePath& path);

}  // namespace gfx::codec
