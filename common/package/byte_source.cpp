/*
 * Implements the in-memory byte sources and the chunked copy from any source to any sink.
 */
#include "byte_source.h"

#include <algorithm>

namespace package {

namespace {

size_t CopyOut(std::span<const uint8_t> bytes, uint64_t offset, std::span<uint8_t> out) {
    // Nothing is copied at or past the end; otherwise the count is clipped to what remains: 10
    // bytes, offset 8 and room for 5 give 2.
    if (offset >= bytes.size()) return 0;
    const size_t n = size_t(std::min<uint64_t>(out.size(), bytes.size() - offset));
    std::copy_n(bytes.begin() + ptrdiff_t(offset), n, out.begin());
    return n;
}

}  // namespace

bool ReadExact(const ByteSource& source, uint64_t offset, std::span<uint8_t> out) {
    return source.ReadAt(offset, out) == out.size();
}

size_t MemorySource::ReadAt(uint64_t offset, std::span<uint8_t> out) const { return CopyOut(bytes_, offset, out); }

size_t BufferSource::ReadAt(uint64_t offset, std::span<uint8_t> out) const { return CopyOut(bytes_, offset, out); }

uint64_t CopyRange(const ByteSource& source, uint64_t offset, uint64_t length, ByteSink& sink, size_t chunkSize) {
    // The buffer is never larger than the copy. Copying 1,200,000 bytes in 524,288-byte chunks
    // goes as 524,288, 524,288 and 151,424.
    std::vector<uint8_t> buffer(size_t(std::min<uint64_t>(chunkSize, length)));
    uint64_t copied = 0;
    while (copied < length) {
        const std::span<uint8_t> chunk(buffer.data(), size_t(std::min<uint64_t>(buffer.size(), length - copied)));
        if (!ReadExact(source, offset + copied, chunk) || !sink.Write(chunk)) break;
        copied += chunk.size();
    }
    return copied;
}

}  // namespace package
