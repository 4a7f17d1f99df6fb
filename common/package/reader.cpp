/*
 * Reads a package from a byte source and validates it, throwing PackageError on the first
 * inconsistency found. ReadTrailer checks the file size and the magic, parses the trailer and
 * checks that section sizes, counts and PackageSize agree. ReadStrings, ReadRecordTables and
 * ReadMelodyTable then fill the Package in place and check each record's data range and
 * cross-references. ReadPackage runs them in that order, which the later steps need, as they take
 * offsets from the trailer and from PackageStart set by the first.
 */
#include "reader.h"

#include <array>
#include <string>

#include "le.h"

namespace package {

namespace {

// Every failure in this file ends here, so no partial Package is ever returned.
[[noreturn]] void Fail(const std::string& why) { throw PackageError(why); }

std::string Num(int64_t v) { return std::to_string(v); }

// Each check relies on the earlier ones: sizes are shown non-negative before their sum is
// compared, and the sum is checked before record counts are measured against section sizes.
void CheckLayout(const Package& p) {
    const TSCFixedSizeInfo& t = p.Trailer;
    if (t.PackageSize < kTailSize) Fail("PackageSize " + Num(t.PackageSize) + " is smaller than trailer and magic");
    if (t.PackageSize > p.FileSize) {
        Fail("PackageSize " + Num(t.PackageSize) + " is larger than the file (" + Num(p.FileSize) + " bytes)");
    }
    for (Section s : kSections) {
        if (SectionSize(t, s) < 0) Fail("section " + std::string(SectionName(s)) + " has a negative size");
    }
    // The sections must fill the package exactly, with no gap or overlap before the trailer.
    if (ExpectedPackageSize(t) != t.PackageSize) {
        Fail("the section sizes add up to " + Num(ExpectedPackageSize(t) - kTailSize) + " bytes, PackageSize calls for " +
             Num(t.PackageSize - kTailSize));
    }
    struct Inflated { const char* name; int32_t stored; int32_t size; };
    for (const Inflated& e : {Inflated{"ExitBannerSize", t.ExitBannerStoredSize, t.ExitBannerSize},
                              Inflated{"LogoSize", t.LogoStoredSize, t.LogoSize},
                              Inflated{"BackgroundSize", t.BackgroundStoredSize, t.BackgroundSize}}) {
        // Only the inflated sizes are checked here; the stored sizes are section sizes and were
        // checked above.
        if (e.size < 0) Fail(std::string(e.name) + " is negative");
    }
    struct Table { const char* name; int32_t count; size_t recordSize; Section section; };
    for (const Table& table : {Table{"ItemCount", t.ItemCount, TSCItemInfo::kSize, Section::Items},
                               Table{"MaskCount", t.MaskCount, TSCMaskInfo::kSize, Section::Masks},
                               Table{"EnterSoundCount", t.EnterSoundCount, TSCSoundInfo::kSize, Section::EnterSounds},
                               Table{"MelodyCount", t.MelodyCount, TSCMelodyInfo::kSize, Section::Melodies}}) {
        if (table.count < 0) Fail(std::string(table.name) + " is negative");
        // Multiplies in 64 bits so a large count cannot overflow; for example, 3 records of 40
        // bytes need at least 120 section bytes.
        if (int64_t(table.count) * int64_t(table.recordSize) > SectionSize(t, table.section)) {
            Fail(std::string(table.name) + " " + Num(table.count) + " does not fit section " +
                 std::string(SectionName(table.section)) + " (" + Num(SectionSize(t, table.section)) + " bytes)");
        }
    }
}

// An entry's data must lie between the package start and the trailer. Raw entries of size 0
// stand for the whole file (the extractor's convention) and have no range of their own.
void CheckEntry(const Package& p, const std::string& what, int64_t base, int32_t offset, int32_t size, int32_t stored) {
    if (offset < 0 || size < 0 || stored < 0) Fail(what + " has a negative offset or size");
    const int64_t begin = base + offset;
    // A stored size above 0 is what lies in the file; otherwise the plain size is. Example: base
    // 5000, offset 100, stored 0, size 40: bytes 5100 to 5140 must end at or before TrailerStart.
    const int64_t length = stored > 0 ? stored : size;
    if (begin + length > p.TrailerStart()) Fail(what + " points past the end of the package data");
}

void CheckReference(const std::string& what, int32_t index, size_t count) {
    // -1 means no reference; any other value must index an existing entry.
    if (index != -1 && (index < 0 || size_t(index) >= count)) {
        Fail(what + " refers to entry " + Num(index) + " of " + Num(int64_t(count)));
    }
}

template <class Record>
std::vector<Record> ReadTable(const ByteSource& source, const Package& p, Section section, int32_t count,
                              const char* name) {
    std::vector<Record> records;
    records.reserve(size_t(count));  // CheckLayout bounded count by the section, so by the file
    std::array<uint8_t, Record::kSize> bytes{};
    const int64_t start = p.SectionStart(section);
    for (int32_t i = 0; i < count; ++i) {
        // Records lie back to back from the section start, so record i is at start + i x kSize,
        // computed in 64 bits.
        if (!ReadExact(source, uint64_t(start + int64_t(i) * int64_t(Record::kSize)), bytes)) {
            Fail(std::string("cannot read ") + name + " record " + Num(i));
        }
        records.push_back(ParseRecord<Record>(bytes));
    }
    return records;
}

}  // namespace

Package ReadTrailer(const ByteSource& source) {
    Package p;
    const uint64_t size = source.Size();
    // Files shorter than trailer plus magic are rejected before any read.
    if (size < uint64_t(kTailSize)) Fail("the file has " + Num(int64_t(size)) + " bytes, fewer than trailer and magic");
    // Keeps the size representable in the signed offsets used everywhere below.
    if (size > uint64_t(INT64_MAX)) Fail("the file is too large");
    p.FileSize = int64_t(size);

    std::array<uint8_t, TSCFixedSizeInfo::kSize> trailer{};
    std::array<uint8_t, kMagic.size()> magic{};
    if (!ReadExact(source, uint64_t(p.TrailerStart()), trailer) ||
        !ReadExact(source, size - magic.size(), magic)) {
        Fail("cannot read the trailer");
    }
    if (std::string_view(reinterpret_cast<const char*>(magic.data()), magic.size()) != kMagic) {
        Fail("the file does not end with the package magic");
    }
    p.Trailer = ParseRecord<TSCFixedSizeInfo>(trailer);
    // The layout is checked before PackageStart is derived, so PackageStart lies between 0 and the
    // trailer start.
    CheckLayout(p);
    p.PackageStart = p.FileSize - p.Trailer.PackageSize;
    return p;
}

void ReadStrings(const ByteSource& source, Package& p) {
    // Strings are read one after another from the section start, each a 16-bit little-endian
    // length followed by that many bytes; names[i] labels slots[i] in messages.
    int64_t at = p.SectionStart(Section::Strings);
    const auto names = StringNames();
    const auto slots = StringSlots(p.Strings);
    for (size_t i = 0; i < slots.size(); ++i) {
        std::array<uint8_t, 2> length{};
        // Bounds are checked against TrailerStart, not the Strings section size.
        if (at + 2 > p.TrailerStart() || !ReadExact(source, uint64_t(at), length)) {
            Fail("string " + std::string(names[i]) + " lies past the string block");
        }
        const uint16_t n = LoadU16(length, 0);
        at += 2;
        if (at + n > p.TrailerStart()) Fail("string " + std::string(names[i]) + " runs past the string block");
        // The slot is sized first and then filled in place by the read.
        slots[i]->assign(n, '\0');
        // A zero-length string skips the read and stays empty.
        if (n > 0 && !ReadExact(source, uint64_t(at), std::span(reinterpret_cast<uint8_t*>(slots[i]->data()), n))) {
            Fail("cannot read string " + std::string(names[i]));
        }
        at += n;
    }
}

void ReadRecordTables(const ByteSource& source, Package& p) {
    const TSCFixedSizeInfo& t = p.Trailer;
    // Masks and sounds are read before any item is checked, because item references are checked
    // against their counts.
    p.ItemInfos = ReadTable<TSCItemInfo>(source, p, Section::Items, t.ItemCount, "item");
    p.MaskInfos = ReadTable<TSCMaskInfo>(source, p, Section::Masks, t.MaskCount, "mask");
    p.SoundInfos = ReadTable<TSCSoundInfo>(source, p, Section::EnterSounds, t.EnterSoundCount, "enter sound");
    for (size_t i = 0; i < p.ItemInfos.size(); ++i) {
        const TSCItemInfo& r = p.ItemInfos[i];
        const std::string what = "item " + Num(int64_t(i));
        // Item, mask and sound offsets count from the package start.
        CheckEntry(p, what, p.PackageStart, r.Offset, r.Size, r.StoredSize);
        CheckReference(what + " mask", r.MaskIndex, p.MaskInfos.size());
        CheckReference(what + " enter sound", r.EnterSoundIndex, p.SoundInfos.size());
    }
    for (size_t i = 0; i < p.MaskInfos.size(); ++i) {
        const TSCMaskInfo& r = p.MaskInfos[i];
        CheckEntry(p, "mask " + Num(int64_t(i)), p.PackageStart, r.Offset, r.Size, r.StoredSize);
    }
    for (size_t i = 0; i < p.SoundInfos.size(); ++i) {
        const TSCSoundInfo& r = p.SoundInfos[i];
        CheckEntry(p, "enter sound " + Num(int64_t(i)), p.PackageStart, r.Offset, r.Size, r.StoredSize);
    }
}

void ReadMelodyTable(const ByteSource& source, Package& p) {
    p.MelodyInfos = ReadTable<TSCMelodyInfo>(source, p, Section::Melodies, p.Trailer.MelodyCount, "melody");
    // Melody offsets count from the Melodies section start instead.
    const int64_t base = p.SectionStart(Section::Melodies);
    for (size_t i = 0; i < p.MelodyInfos.size(); ++i) {
        const TSCMelodyInfo& r = p.MelodyInfos[i];
        CheckEntry(p, "melody " + Num(int64_t(i)), base, r.Offset, r.Size, r.StoredSize);
    }
}

Package ReadPackage(const ByteSource& source) {
    Package p = ReadTrailer(source);
    ReadStrings(source, p);
    ReadRecordTables(source, p);
    ReadMelodyTable(source, p);
    return p;
}

}  // namespace package
