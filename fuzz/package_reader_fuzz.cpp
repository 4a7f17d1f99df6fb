// Feeds arbitrary files to the package reader and extracts whatever it accepts. The reader must
// refuse with PackageError or return a package whose every entry lies inside the input; anything
// else (a crash, a sanitizer report, an escaping exception, an entry outside the file) is a finding.

#include <cstdint>
#include <cstdlib>

#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/package/frame_entry.h"
#include "common/package/reader.h"

namespace {

using namespace package;

void Check(bool ok) {
    if (!ok) std::abort();
}

void ExtractAndCheck(const ByteSource& source, const Package& p, const EntryLocation& e) {
    Check(e.offset >= p.PackageStart && e.size >= 0 && e.storedSize >= 0);
    Check(e.offset + e.storedSize <= p.TrailerStart());
    CountingSink sink;
    const ExtractResult r = ExtractEntry(source, e, sink);
    Check(r.written == sink.count());
    if (e.compressed) Check(r.written <= uint64_t(e.size));
    else Check(r.complete);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const MemorySource source(std::span<const uint8_t>(data, size));
    Package p;
    try {
        p = ReadPackage(source);
    } catch (const PackageError&) {
        return 0;
    }
    Check(p.PackageStart >= 0 && p.PackageStart <= p.TrailerStart());
    for (size_t i = 0; i < p.ItemInfos.size(); ++i) ExtractAndCheck(source, p, ItemEntry(p, i));
    for (size_t i = 0; i < p.MaskInfos.size(); ++i) ExtractAndCheck(source, p, MaskEntry(p, i));
    for (size_t i = 0; i < p.SoundInfos.size(); ++i) ExtractAndCheck(source, p, SoundEntry(p, i));
    for (size_t i = 0; i < p.MelodyInfos.size(); ++i) ExtractAndCheck(source, p, MelodyEntry(p, i));
    for (Section s : {Section::FlashControl, Section::Preview, Section::ConfigBanner, Section::ExitBanner, Section::Logo,
                      Section::Background}) {
        if (SectionSize(p.Trailer, s) > 0) ExtractAndCheck(source, p, SectionEntry(p, s));
    }
    // The photo-frame entry lies inside the items section, after every item's data, and holds one
    // record per item; whatever it holds reads as known values.
    if (const std::optional<FrameEntryPlace> place = FindFrameEntry(source, p)) {
        const int64_t itemsEnd = p.SectionStart(Section::Items) + SectionSize(p.Trailer, Section::Items);
        Check(place->offset >= p.SectionStart(Section::Items) && place->offset + place->size == itemsEnd);
    }
    if (const std::optional<FrameOptions> frame = ReadFrameOptions(source, p)) {
        Check(frame->items.size() == p.ItemInfos.size());
        Check(uint8_t(frame->drift) <= 2 && uint8_t(frame->fill) <= 1);
        for (const ItemFrameInfo& it : frame->items) Check((it.drift <= 2 || it.drift == kFollowShow) && (it.fill <= 1 || it.fill == kFollowShow));
    }
    return 0;
}
