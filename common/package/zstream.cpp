/*
 * Moves zlib streams between a ByteSource and a ByteSink through one 64 KiB input buffer and one
 * 64 KiB output buffer. Inflater and Deflater each own a z_stream and end it only if its init
 * succeeded. Both functions loop the same way: refill input only when zlib has used all of it,
 * then hand zlib a fresh output buffer and write whatever it produced.
 */
#include "zstream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <vector>

namespace package {

namespace {

constexpr size_t kChunk = 65536;

class Inflater {
public:
    Inflater() { ok_ = inflateInit(&z_) == Z_OK; }
    ~Inflater() {
        if (ok_) inflateEnd(&z_);
    }
    // Copies are blocked because each object ends its z_stream in its destructor, and a copy would
    // end the same state a second time.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
    bool ok() const { return ok_; }
    z_stream& z() { return z_; }

private:
    z_stream z_{};
    bool ok_ = false;
};

class Deflater {
public:
    Deflater() { ok_ = deflateInit(&z_, Z_DEFAULT_COMPRESSION) == Z_OK; }
    ~Deflater() {
        if (ok_) deflateEnd(&z_);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
    bool ok() const { return ok_; }
    z_stream& z() { return z_; }

private:
    z_stream z_{};
    bool ok_ = false;
};

}  // namespace

// Any early return leaves complete false, and `delivered` still counts the bytes the sink already
// accepted.
InflateResult InflateRange(const ByteSource& source, uint64_t offset, uint64_t storedSize, uint64_t limit,
                           ByteSink& sink) {
    InflateResult result;
    Inflater inflater;
    if (!inflater.ok()) return result;
    z_stream& z = inflater.z();
    std::vector<uint8_t> in(kChunk), out(kChunk);
    uint64_t consumed = 0;  // stored bytes handed to zlib
    while (result.delivered < limit) {
        if (z.avail_in == 0 && consumed < storedSize) {
            const size_t want = size_t(std::min<uint64_t>(in.size(), storedSize - consumed));
            const size_t got = source.ReadAt(offset + consumed, std::span(in.data(), want));
            // A source that returns no bytes before `storedSize` is reached ends the work.
            if (got == 0) return result;
            consumed += got;
            z.next_in = in.data();
            z.avail_in = uInt(got);
        }
        z.next_out = out.data();
        // The output room is capped at what `limit` still allows. With a limit of 100000, a round
        // gets at most 65536 bytes, and once 65536 are delivered the next rounds share the
        // remaining 34464.
        z.avail_out = uInt(std::min<uint64_t>(out.size(), limit - result.delivered));
        const int rc = inflate(&z, Z_NO_FLUSH);
        const size_t produced = size_t(z.next_out - out.data());
        if (produced > 0) {
            if (!sink.Write(std::span(out.data(), produced))) return result;
            result.delivered += produced;
        }
        if (rc == Z_STREAM_END) {
            result.complete = true;
            return result;
        }
        // Z_BUF_ERROR only means no progress was possible this round, so it alone does not end the
        // loop.
        if (rc != Z_OK && rc != Z_BUF_ERROR) return result;  // damaged stream
        // No progress with all stored bytes given: the stream is cut short.
        if (rc == Z_BUF_ERROR && z.avail_in == 0 && consumed >= storedSize) return result;
    }
    // Reaching `limit` counts as complete even if the stream has not ended yet.
    result.complete = true;
    return result;
}

bool DeflateAll(const ByteSource& source, ByteSink& sink, const ProgressFn& progress) {
    Deflater deflater;
    if (!deflater.ok()) return false;
    z_stream& z = deflater.z();
    std::vector<uint8_t> in(kChunk), out(kChunk);
    const uint64_t total = source.Size();
    uint64_t read = 0;
    for (;;) {
        // An empty source never reads, so the first round already uses Z_FINISH and writes the
        // stream for zero bytes.
        if (z.avail_in == 0 && read < total) {
            const size_t want = size_t(std::min<uint64_t>(in.size(), total - read));
            if (!ReadExact(source, read, std::span(in.data(), want))) return false;
            read += want;
            z.next_in = in.data();
            z.avail_in = uInt(want);
            if (progress) progress(read);
        }
        // Z_FINISH is repeated on later rounds, because one 64 KiB output buffer may not hold the
        // rest of the stream; the loop ends only at Z_STREAM_END.
        const int flush = read == total ? Z_FINISH : Z_NO_FLUSH;
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        const int rc = deflate(&z, flush);
        if (rc == Z_STREAM_ERROR) return false;
        const size_t produced = out.size() - z.avail_out;
        if (produced > 0 && !sink.Write(std::span(out.data(), produced))) return false;
        if (rc == Z_STREAM_END) return true;
    }
}

}  // namespace package
