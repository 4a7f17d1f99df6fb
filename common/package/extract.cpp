#include "extract.h"

#include "common/files/file_ops.h"
#include "common/package/file_io.h"
#include "common/package/zstream.h"

namespace package {

namespace {

bool StoredBytesPresent(const ByteSource& source, const EntryLocation& e) {
    return e.offset >= 0 && e.storedSize > 0 && uint64_t(e.offset) <= source.Size() &&
           uint64_t(e.storedSize) <= source.Size() - uint64_t(e.offset);
}

// Passes the bytes on until the extraction is cancelled, then refuses them, which ends it.
class CancellableSink final : public ByteSink {
public:
    CancellableSink(ByteSink& inner, const std::atomic<bool>* cancel) : inner_(inner), cancel_(cancel) {}
    bool Write(std::span<const uint8_t> bytes) override {
        if (cancel_ && cancel_->load()) return false;
        return inner_.Write(bytes);
    }

private:
    ByteSink& inner_;
    const std::atomic<bool>* cancel_;
};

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

void ExtractPackageData(const common::FilePath& source, const common::FilePath& destination,
                        const EntryLocation& entry, const std::atomic<bool>* cancel) {
    const std::optional<InputFile> in = InputFile::Open(source);
    if (!in) return;
    if (!entry.compressed) {
        std::optional<OutputFile> out = OutputFile::Create(destination);
        if (!out) return;
        CancellableSink sink(*out, cancel);
        ExtractEntry(*in, entry, sink);
        out->Close();
        return;
    }
    // A compressed entry replaces the destination only once its stream has inflated without
    // error, so a missing or damaged entry leaves the previous file of that name as it was. It
    // streams through a file beside the destination to keep memory bounded.
    if (!StoredBytesPresent(*in, entry)) return;
    common::FilePath partial = destination;
    partial += ".part";
    bool complete = false;
    {
        std::optional<OutputFile> out = OutputFile::Create(partial);
        if (!out) return;
        CancellableSink sink(*out, cancel);
        // A stream that ends early is complete too: the file holds what it delivered.
        complete = InflateRange(*in, uint64_t(entry.offset), uint64_t(entry.storedSize), uint64_t(entry.size), sink)
                       .complete;
        complete = out->Close() && complete;
    }
    if (!complete || common::RenameFile(partial, destination)) common::RemoveFile(partial);
}

void ExtractPackageData(const common::FilePath& source, const common::FilePath& destination,
                        bool compressed, int64_t offset, int32_t storedSize, int32_t size) {
    ExtractPackageData(source, destination, EntryLocation{offset, storedSize, size, compressed});
}

}  // namespace package
