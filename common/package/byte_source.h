#pragma once
// Where package bytes come from and go to. The reader, the extractor and the writer work on these
// two interfaces; files are one adapter (file_io.h), memory another, so tests and the fuzzer run
// without touching the disk.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace package {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // Total length in bytes; fixed for the life of the source.
    virtual uint64_t Size() const = 0;

    // Copies up to out.size() bytes starting at `offset` and returns how many it copied: fewer only
    // at the end of the source or on a read error, 0 at or past the end.
    virtual size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const = 0;
};

// True when all of out.size() bytes could be read at `offset`.
bool ReadExact(const ByteSource& source, uint64_t offset, std::span<uint8_t> out);

// A view of bytes owned elsewhere.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override;

private:
    std::span<const uint8_t> bytes_;
};

// Bytes it owns.
class BufferSource final : public ByteSource {
public:
    explicit BufferSource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    uint64_t Size() const override { return bytes_.size(); }
    size_t ReadAt(uint64_t offset, std::span<uint8_t> out) const override;
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Appends all of `bytes`; false when they could not all be written.
    virtual bool Write(std::span<const uint8_t> bytes) = 0;
};

class VectorSink final : public ByteSink {
public:
    bool Write(std::span<const uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return true;
    }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

// Counts and discards.
class CountingSink final : public ByteSink {
public:
    bool Write(std::span<const uint8_t> bytes) override {
        count_ += bytes.size();
        return true;
    }
    uint64_t count() const { return count_; }

private:
    uint64_t count_ = 0;
};

// Copies `length` bytes from `offset` of the source to the sink in chunks of `chunkSize` bytes.
// Stops at the first chunk that cannot be read whole or written, after writing the chunks before
// it; returns the bytes written.
uint64_t CopyRange(const ByteSource& source, uint64_t offset, uint64_t length, ByteSink& sink,
                   size_t chunkSize = 524288);

}  // namespace package
