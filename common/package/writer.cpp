/*
 * Builds the package bytes that follow an engine image. StoreEntry, StoreBytes and CompressedEntry
 * turn data into StoredEntry values, and PackageContent holds them. LayOutPackage checks how each
 * entry is stored and fills every size, count and record offset of the trailer from the content.
 * WritePackage then streams the sections, record tables, strings, trailer and magic through a
 * Writer, which sends bytes to the sink and reports progress against the laid-out PackageSize.
 * Record offsets come from SectionOffset over the trailer sizes, so the section sizes and the
 * write order have to agree.
 */
#include "writer.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <string>

#include "common/package/file_io.h"
#include "common/package/layout.h"
#include "common/package/zstream.h"

namespace package {

namespace {

constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Narrows a size to the signed 32-bit fields of the trailer and the records. 2147483647 passes;
// 2147483648 (2 GiB) throws, with `what` naming the part in the message.
int32_t CheckedSize(uint64_t n, const std::string& what) {
    if (n > uint64_t(kInt32Max)) throw PackageWriteError(what + " is 2 GiB or larger");
    return int32_t(n);
}

// The size field of a raw single-entry section.
int32_t RawSection(const StoredEntry& e, const char* what) {
    // An absent section is written as size 0 and takes no bytes in the package.
    if (!e.present()) return 0;
    if (e.compressed) throw PackageWriteError(std::string(what) + " must be stored raw");
    return CheckedSize(e.storedLength(), what);
}

// Stored and inflated size of a compressed single-entry section.
std::pair<int32_t, int32_t> CompressedSection(const StoredEntry& e, const char* what) {
    if (!e.present()) return {0, 0};
    if (!e.compressed) throw PackageWriteError(std::string(what) + " must be stored compressed");
    // The first value is the stream length in the package, the second the inflated size the entry
    // was stored with.
    return {CheckedSize(e.storedLength(), what), e.size};
}

// Rules for each item, mask, sound and melody: data is present, a compressed entry has a non-empty
// stream, raw data is exactly `size` bytes, and the stored length is below 2 GiB.
void CheckRecordEntry(const StoredEntry& e, const std::string& what) {
    if (!e.present()) throw PackageWriteError(what + " has no data");
    if (e.compressed && e.storedLength() == 0) throw PackageWriteError(what + ": a compressed entry has no stream");
    if (!e.compressed && e.storedLength() != uint64_t(e.size)) {
        throw PackageWriteError(what + ": raw data and size differ");
    }
    // StoreEntry never makes such an entry, because it compresses empty input in every Storage
    // mode.
    if (!e.compressed && e.size == 0) throw PackageWriteError(what + ": an empty entry must be stored compressed");
    CheckedSize(e.storedLength(), what);
}

// Lays out one record section: the records, then the data in record order. Fills each record's
// Offset (counted from `base` plus the section's own offset), Size and StoredSize; returns the
// section size.
template <class Entry, class Record>
int32_t LayOutRecords(const std::vector<Entry>& entries, std::vector<Record>& records, int64_t offsetOfSection,
                      const char* what) {
    // Data starts right after the whole record table. With base 1000, three entries and
    // Record::kSize K, the first data lands at 1000 + 3K, and each following entry adds the stored
    // length of the one before.
    int64_t at = offsetOfSection + int64_t(entries.size()) * int64_t(Record::kSize);
    for (size_t i = 0; i < entries.size(); ++i) {
        const StoredEntry& data = entries[i].data;
        CheckRecordEntry(data, std::string(what) + " " + std::to_string(i));
        Record r = entries[i].info;
        // Offset is the absolute position `at`, so it is limited to int32 as a position in the
        // package.
        r.Offset = CheckedSize(uint64_t(at), "the package");
        r.Size = data.size;
        // StoredSize 0 marks raw data; a compressed entry gives its stream length.
        r.StoredSize = data.compressed ? int32_t(data.storedLength()) : 0;
        records.push_back(r);
        at += int64_t(data.storedLength());
    }
    // The section size counts the record table plus all the data.
    return CheckedSize(uint64_t(at - offsetOfSection), std::string(what) + " section");
}

// Wraps the sink: each write either succeeds fully or throws, and written_ grows by every byte, so
// the progress callback sees a running total against the laid-out package size.
class Writer {
public:
    Writer(ByteSink& sink, uint64_t total, const WriteProgressFn& progress)
        : sink_(sink), total_(total), progress_(progress) {}

    void Bytes(std::span<const uint8_t> bytes) {
        if (!sink_.Write(bytes)) throw PackageWriteError("cannot write the package");
        Advance(bytes.size());
    }

    // Absent entries write nothing, which matches the zero sizes LayOutPackage gave them.
    void Entry(const StoredEntry& e, const std::string& what) {
        if (!e.present()) return;
        // File to file, the system copies without passing the bytes through this process.
        const auto* file = dynamic_cast<const InputFile*>(e.data.get());
        auto* outFile = dynamic_cast<OutputFile*>(&sink_);
        // Copy in pieces so that progress moves during large entries.
        constexpr uint64_t kPiece = 4u << 20;
        // 4u << 20 is 4194304 bytes per piece. An entry of 10 MiB goes in three pieces: 4, 4 and 2
        // MiB.
        for (uint64_t at = 0; at < e.storedLength(); at += kPiece) {
            const uint64_t n = std::min(kPiece, e.storedLength() - at);
            // The direct copy may cover all of the piece, part of it or none. Whatever it reports
            // is skipped, and CopyRange must supply exactly the rest, or the write fails.
            const uint64_t direct = file && outFile ? CopyBetweenFiles(*file, at, n, *outFile) : 0;
            if (CopyRange(*e.data, at + direct, n - direct, sink_) != n - direct) {
                throw PackageWriteError("cannot read " + what + " to copy it into the package");
            }
            // Progress moves by the whole piece, however it was split between the two copy paths.
            Advance(n);
        }
    }

    template <class Record>
    void Records(const std::vector<Record>& records) {
        // One buffer of the record's fixed size is reused for every record in the table.
        std::vector<uint8_t> bytes(Record::kSize);
        for (const Record& r : records) {
            SerializeRecord(r, bytes);
            Bytes(bytes);
        }
    }

private:
    void Advance(uint64_t n) {
        written_ += n;
        if (progress_) progress_(written_, total_);
    }

    ByteSink& sink_;
    uint64_t total_;
    const WriteProgressFn& progress_;
    uint64_t written_ = 0;
};

}  // namespace

// The size check runs before anything else, so an input of 2 GiB or more throws without being
// read. Raw keeps a non-empty source as it is. Every other case deflates the whole source into
// memory.
StoredEntry StoreEntry(std::shared_ptr<const ByteSource> original, Storage how) {
    const int32_t size = CheckedSize(original->Size(), "an entry");
    if (how == Storage::Raw && size > 0) return {std::move(original), size, false};
    VectorSink stream;
    if (!DeflateAll(*original, stream)) throw PackageWriteError("cannot read an entry to compress it");
    // Smaller keeps the raw bytes unless the stream is strictly shorter: a 100-byte entry that
    // deflates to 100 bytes stays raw. An empty entry skips this test and stays compressed.
    if (how == Storage::Smaller && size > 0 && stream.bytes().size() >= uint64_t(size)) {
        return {std::move(original), size, false};
    }
    return {std::make_shared<BufferSource>(stream.Take()), size, true};
}

StoredEntry StoreBytes(std::vector<uint8_t> bytes, Storage how) {
    return StoreEntry(std::make_shared<BufferSource>(std::move(bytes)), how);
}

// The stream is not read here, and `size` is taken as given.
StoredEntry CompressedEntry(std::shared_ptr<const ByteSource> stream, int32_t size) {
    return {std::move(stream), size, true};
}

PackageLayout LayOutPackage(const PackageContent& c) {
    PackageLayout out;
    TSCFixedSizeInfo& t = out.trailer;
    // The caller's trailer is copied first; every size and count below then overwrites the copied
    // values.
    t = c.trailer;
    t.FlashControlSize = RawSection(c.flashControl, "the Flash control");
    t.PreviewSize = RawSection(c.preview, "the preview picture");
    t.ConfigBannerSize = RawSection(c.configBanner, "the configuration banner");
    // Each pair fills a stored size and an inflated size. Absent sections give 0 for both.
    std::tie(t.ExitBannerStoredSize, t.ExitBannerSize) = CompressedSection(c.exitBanner, "the exit banner");
    std::tie(t.LogoStoredSize, t.LogoSize) = CompressedSection(c.logo, "the logo");
    std::tie(t.BackgroundStoredSize, t.BackgroundSize) = CompressedSection(c.background, "the background picture");

    t.ItemCount = CheckedSize(c.items.size(), "the item count");
    t.MaskCount = CheckedSize(c.masks.size(), "the mask count");
    t.EnterSoundCount = CheckedSize(c.sounds.size(), "the enter sound count");
    t.MelodyCount = CheckedSize(c.melodies.size(), "the melody count");
    // Sizes of earlier sections are final before each record section is laid out.
    t.ItemsSectionSize = 0;
    t.MasksSectionSize = 0;
    t.EnterSoundsSectionSize = 0;
    t.MelodiesSectionSize = 0;
    // The item section also holds itemsTail after the last item's data, so the tail adds to the
    // section size but to no record offset.
    t.ItemsSectionSize = CheckedSize(
        uint64_t(LayOutRecords(c.items, out.items, SectionOffset(t, Section::Items), "item")) + c.itemsTail.size(),
        "item section");
    t.MasksSectionSize = LayOutRecords(c.masks, out.masks, SectionOffset(t, Section::Masks), "mask");
    t.EnterSoundsSectionSize =
        LayOutRecords(c.sounds, out.sounds, SectionOffset(t, Section::EnterSounds), "enter sound");
    // Melody offsets count from their own section.
    t.MelodiesSectionSize = LayOutRecords(c.melodies, out.melodies, 0, "melody");
    // The strings section takes the exact size of its serialized block and is limited like any
    // other section.
    t.StringsSectionSize = CheckedSize(StringBlockSize(c.strings), "the string block");
    t.Reserved04 = 0;
    // The total comes from the finished trailer, after every section size is set.
    t.PackageSize = CheckedSize(uint64_t(ExpectedPackageSize(t)), "the package");
    return out;
}

// Layout runs first, so any size or storage error throws before a single byte reaches the sink.
void WritePackage(const PackageContent& c, ByteSink& sink, const WriteProgressFn& progress) {
    const PackageLayout layout = LayOutPackage(c);
    Writer w(sink, uint64_t(layout.trailer.PackageSize), progress);
    w.Entry(c.flashControl, "the Flash control");
    w.Entry(c.preview, "the preview picture");
    w.Entry(c.configBanner, "the configuration banner");
    w.Entry(c.exitBanner, "the exit banner");
    w.Entry(c.logo, "the logo");
    // Names each entry for error messages, for example "item 3" or "melody 0".
    const auto entries = [&w](const auto& list, const char* what) {
        for (size_t i = 0; i < list.size(); ++i) w.Entry(list[i].data, what + std::to_string(i));
    };
    w.Records(layout.items);
    entries(c.items, "item ");
    if (!c.itemsTail.empty()) w.Bytes(c.itemsTail);
    w.Records(layout.masks);
    entries(c.masks, "mask ");
    w.Records(layout.sounds);
    entries(c.sounds, "enter sound ");
    // The background picture goes after the enter-sound section and before the melody records.
    w.Entry(c.background, "the background picture");
    w.Records(layout.melodies);
    entries(c.melodies, "melody ");
    w.Bytes(SerializeStrings(c.strings));
    std::vector<uint8_t> trailer(TSCFixedSizeInfo::kSize);
    SerializeRecord(layout.trailer, trailer);
    w.Bytes(trailer);
    // The magic is the final bytes of the package, after the trailer.
    w.Bytes(std::span(reinterpret_cast<const uint8_t*>(kMagic.data()), kMagic.size()));
}

// The engine bytes come first. Progress is not reported, and any other caller would count only
// package bytes, never the engine image.
std::vector<uint8_t> BuildPackageBytes(const PackageContent& content, std::span<const uint8_t> engine) {
    VectorSink sink;
    sink.Write(engine);
    WritePackage(content, sink);
    return sink.Take();
}

}  // namespace package
