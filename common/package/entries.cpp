/*
 * Turns the package's record tables and trailer into EntryLocations, making each offset absolute
 * by adding the start it counts from.
 */
#include "entries.h"

#include <stdexcept>

namespace package {

namespace {

template <class Record>
EntryLocation RecordEntry(const std::vector<Record>& table, size_t index, int64_t base) {
    const Record& r = table.at(index);
    // A positive StoredSize marks a zlib stream of that length; otherwise the entry is raw and its
    // stored length is Size. Offset 100, Size 50, StoredSize 0 and base 1000 give {1100, 50, 50,
    // raw}.
    return {base + r.Offset, r.StoredSize > 0 ? r.StoredSize : r.Size, r.Size, r.StoredSize > 0};
}

}  // namespace

EntryLocation ItemEntry(const Package& p, size_t index) { return RecordEntry(p.ItemInfos, index, p.PackageStart); }
EntryLocation MaskEntry(const Package& p, size_t index) { return RecordEntry(p.MaskInfos, index, p.PackageStart); }
EntryLocation SoundEntry(const Package& p, size_t index) { return RecordEntry(p.SoundInfos, index, p.PackageStart); }
EntryLocation MelodyEntry(const Package& p, size_t index) {
    return RecordEntry(p.MelodyInfos, index, p.SectionStart(Section::Melodies));
}

EntryLocation SectionEntry(const Package& p, Section section) {
    const TSCFixedSizeInfo& t = p.Trailer;
    const int64_t start = p.SectionStart(section);
    const int32_t stored = SectionSize(t, section);
    switch (section) {
    case Section::ExitBanner: return {start, stored, t.ExitBannerSize, true};
    case Section::Logo: return {start, stored, t.LogoSize, true};
    case Section::Background: return {start, stored, t.BackgroundSize, true};
    case Section::FlashControl:
    case Section::Preview:
    // These sections record no separate unpacked size, so the stored size serves as both.
    case Section::ConfigBanner: return {start, stored, stored, false};
    default: throw std::invalid_argument("section " + std::string(SectionName(section)) + " holds no single entry");
    }
}

}  // namespace package
