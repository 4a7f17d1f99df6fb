#include "extract.h"

#include "common/package/file_io.h"
#include "common/package/zstream.h"

namespace package {

namespace {

bool StoredBytesPresent(const ByteSource& source, const EntryLocation& e) {
    return e.offset >= 0 && e.storedSize > 0 && uint64_t(e.offset) <= source.Size() &&
           uint64_t(e.storedSize) <= source.Size() - uint64_t(e.offset);
}

}  // namespace

ExtractResult ExtractEntry(const ByteSource& source, const EntryLocation& e, ByteSink& sink) {
    if (e.offset < 0 || e.size < 0 || e.storedSize < 0) return {};
    if (e.compressed) {
        const InflateResult r = InflateRange(source, uint64_t(e.offset), uint64_t(e.storedSize), uint64_t(e.size), sink);
        return {r.delivered, r.complete && r.delivered == uint64_t(e.size)};
    }
    // Size 0 stands for the whole source, from its start.
    const uint64_t from = e.size == 0 ? 0 : uint64_t(e.offset);
    const uint64_t length = e.size == 0 ? source.Size() : uint64_t(e.size);
    const uint64_t copied = CopyRange(source, from, length, sink, kRawCopyChunk);
    return {copied, copied == length};
}

void ExtractPackageData(const std::filesystem::path& source, const std::filesystem::path& destination,
                        const EntryLocation& entry) {
    const std::optional<InputFile> in = InputFile::Open(source);
    if (!in) return;
    // A compressed entry is read before the destination is touched, so an entry that is not there
    // leaves the previous file of that name as it was.
    if (entry.compressed && !StoredBytesPresent(*in, entry)) return;
    std::optional<OutputFile> out = OutputFile::Create(destination);
    if (!out) return;
    ExtractEntry(*in, entry, *out);
    out->Close();
}

void ExtractPackageData(const std::filesystem::path& source, const std::filesystem::path& destination,
                        bool compressed, int64_t offset, int32_t storedSize, int32_t size) {
    ExtractPackageData(source, destination, EntryLocation{offset, storedSize, size, compressed});
}

}  // namespace package
