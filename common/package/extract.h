#pragma once
// Copying one package entry out to a file, inflating it when it is stored compressed.

#include <atomic>
#include <cstdint>

#include "common/files/file_path.h"
#include "common/package/byte_source.h"
#include "common/package/entries.h"

namespace package {

// Raw copies go through a buffer of this size.
inline constexpr size_t kRawCopyChunk = 524288;

struct ExtractResult {
    uint64_t written = 0;  // bytes delivered to the sink
    bool complete = false;  // the whole entry was delivered
};

// Writes the entry to the sink.
// Compressed: inflates the zlib stream of `storedSize` bytes at `offset`, delivering at most `size`
// bytes; a stream that inflates short delivers what it holds.
// Raw: copies `size` bytes from `offset` in kRawCopyChunk pieces; size 0 copies the whole source
// from its first byte.
// Negative values deliver nothing.
ExtractResult ExtractEntry(const ByteSource& source, const EntryLocation& entry, ByteSink& sink);

// The extraction the saver does before it opens an entry by file name: `source` is its own file,
// `destination` the full name of the temporary file. Errors are not reported: the destination is
// then missing, empty or short, and loading it fails where it is used. A compressed entry whose
// stored bytes are not all in the source leaves the destination untouched; otherwise the
// destination is created or truncated first.
void ExtractPackageData(const common::FilePath& source, const common::FilePath& destination,
                        bool compressed, int64_t offset, int32_t storedSize, int32_t size);
// `cancel`, when given, stops the extraction between two pieces once it turns true (the item it
// was for is no longer wanted); the destination is then short, or untouched for a compressed entry.
void ExtractPackageData(const common::FilePath& source, const common::FilePath& destination,
                        const EntryLocation& entry, const std::atomic<bool>* cancel = nullptr);

}  // namespace package
