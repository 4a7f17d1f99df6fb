#pragma once
// zlib streams (RFC 1950) between byte sources and sinks, in fixed-size chunks: memory use does
// not depend on the size of the entry.

#include <cstdint>
#include <functional>

#include "common/package/byte_source.h"

namespace package {

struct InflateResult {
    uint64_t delivered = 0;  // bytes written to the sink
    bool complete = false;   // the stream ended properly within its bytes, or `limit` was reached
};

// Inflates the zlib stream stored in `storedSize` bytes at `offset`, writing at most `limit` bytes.
// A stream that is cut short, damaged or refused by the sink ends the work; what was inflated
// before is already in the sink.
InflateResult InflateRange(const ByteSource& source, uint64_t offset, uint64_t storedSize, uint64_t limit,
                           ByteSink& sink);

// Called now and then with the number of source bytes consumed so far.
using ProgressFn = std::function<void(uint64_t done)>;

// Deflates the whole source into one zlib stream at zlib's default level. False when the source
// could not be read or the sink refused a write.
bool DeflateAll(const ByteSource& source, ByteSink& sink, const ProgressFn& progress = {});

}  // namespace package
