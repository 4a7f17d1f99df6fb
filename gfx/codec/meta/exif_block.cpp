/*
 * Reads the TIFF structure behind EXIF metadata into a Findings: camera make and model,
 * description, dates, GPS position, and the UTF-16 Windows title, comment and keyword tags.
 * TiffView wraps the bytes, and Open learns the byte order that every later read uses, so Open
 * must succeed before any other call. Tag values are found by scanning an IFD's entries, with
 * every offset checked against the span. ReadExif reads IFD0 and follows its pointers to the EXIF
 * and GPS sub-IFDs. For a whole TIFF file it also passes the XMP, IPTC and 8BIM blocks kept in
 * IFD0 to their own readers.
 */
#include <cmath>

#include "gfx/codec/meta/meta_blocks.h"

namespace gfx::codec::meta::detail {

namespace {

enum Tag : uint16_t {
    kImageDescription = 0x010E,
    kMake = 0x010F,
    kModel = 0x0110,
    kDateTime = 0x0132,
    kXmpPacket = 0x02BC,
    kIptcBlock = 0x83BB,
    kPhotoshopResources = 0x8649,
    kExifIfd = 0x8769,
    kGpsIfd = 0x8825,
    kDateTimeOriginal = 0x9003,
    kDateTimeDigitized = 0x9004,
    kOffsetTimeOriginal = 0x9011,
    kOffsetTimeDigitized = 0x9012,
    kXpTitle = 0x9C9B,
    kXpComment = 0x9C9C,
    kXpKeywords = 0x9C9E,
    kXpSubject = 0x9C9F,
    kGpsLatitudeRef = 1,
    kGpsLatitude = 2,
    kGpsLongitudeRef = 3,
    kGpsLongitude = 4,
};

// Type 5 is RATIONAL: a 32-bit numerator then a 32-bit denominator, 8 bytes per value.
constexpr uint16_t kTypeRational = 5;

// A TIFF structure read within its bytes: every offset is checked before it is followed.
class TiffView {
public:
    explicit TiffView(std::span<const uint8_t> data) : data_(data) {}

    // Needs the whole 8-byte header: the byte-order mark, the number 42 in that order, and the
    // 4-byte IFD0 offset that FirstIfd reads.
    bool Open() {
        if (data_.size() < 8) return false;
        if (data_[0] == 'I' && data_[1] == 'I') big_ = false;
        else if (data_[0] == 'M' && data_[1] == 'M') big_ = true;
        else return false;
        return U16(2) == 42;
    }
    uint32_t FirstIfd() const { return U32(4); }

    // The value bytes of `tag` in the IFD at `ifd`; empty when the tag is missing or its value
    // lies outside the block.
    std::span<const uint8_t> Value(uint32_t ifd, uint16_t tag, uint16_t* type = nullptr) const {
        // An IFD is a 2-byte entry count followed by 12-byte entries: tag, type, value count, and
        // four bytes holding either the value itself, when it fits in four bytes, or its offset.
        if (!Has(ifd, 2)) return {};
        const size_t count = U16(ifd);
        for (size_t i = 0; i < count; ++i) {
            const size_t entry = size_t(ifd) + 2 + 12 * i;
            if (!Has(entry, 12)) return {};
            if (U16(entry) != tag) continue;
            const uint16_t kind = U16(entry + 2);
            if (type) *type = kind;
            // The product is taken in 64 bits so a huge count cannot wrap, and an unknown type has
            // size 0, giving empty. Example: type 5 with count 3 is 24 bytes, too many for the
            // entry, so the bytes are read at the stored offset.
            const uint64_t bytes = uint64_t(U32(entry + 4)) * TypeSize(kind);
            if (bytes == 0) return {};
            const size_t at = bytes <= 4 ? entry + 8 : U32(entry + 8);
            // Has compares without adding at and bytes, so an offset near the 32-bit limit cannot
            // wrap past the check.
            if (!Has(at, bytes)) return {};
            return data_.subspan(at, size_t(bytes));
        }
        return {};
    }

    std::string Text(uint32_t ifd, uint16_t tag) const { return TextFromBytes(Value(ifd, tag)); }

    // A LONG pointing to a sub-IFD; 0 when missing.
    uint32_t Pointer(uint32_t ifd, uint16_t tag) const {
        uint16_t type = 0;
        const std::span<const uint8_t> v = Value(ifd, tag, &type);
        // Only type 4 (LONG) or 13 (IFD) with exactly one value counts; any other shape reads as
        // 0, which callers treat as no sub-IFD.
        return v.size() == 4 && (type == 4 || type == 13) ? ValueU32(v, 0) : 0;
    }

    // Degrees from three rationals (degrees, minutes, seconds).
    std::optional<double> Degrees(uint32_t ifd, uint16_t tag) const {
        uint16_t type = 0;
        const std::span<const uint8_t> v = Value(ifd, tag, &type);
        if (type != kTypeRational || v.size() != 24) return std::nullopt;
        double total = 0, unit = 1;
        // unit runs 1, 60, 3600. Example: 48/1, 51/1 and 3030/100 give 48 + 51/60 + 30.3/3600,
        // about 48.8584.
        for (size_t part = 0; part < 3; ++part, unit *= 60) {
            const uint32_t num = ValueU32(v, part * 8), den = ValueU32(v, part * 8 + 4);
            if (den == 0) {
                // Only a 0/0 in the minutes or seconds is skipped; any other zero denominator
                // rejects the whole value.
                if (num == 0 && part > 0) continue;  // a blank seconds field
                return std::nullopt;
            }
            total += double(num) / den / unit;
        }
        return total;
    }

private:
    static uint64_t TypeSize(uint16_t type) {
        switch (type) {
            case 1: case 2: case 6: case 7: return 1;
            case 3: case 8: return 2;
            case 4: case 9: case 11: case 13: return 4;
            case 5: case 10: case 12: return 8;
            default: return 0;
        }
    }
    // Written as a subtraction so at + n never overflows; U16 and U32 do no bounds checks of their
    // own, so callers check with Has first.
    bool Has(uint64_t at, uint64_t n) const { return at <= data_.size() && n <= data_.size() - at; }
    uint16_t U16(size_t at) const {
        return big_ ? uint16_t(data_[at] << 8 | data_[at + 1]) : uint16_t(data_[at + 1] << 8 | data_[at]);
    }
    uint32_t U32(size_t at) const {
        return big_ ? uint32_t(U16(at)) << 16 | U16(at + 2) : uint32_t(U16(at + 2)) << 16 | U16(at);
    }
    // Reads from a span returned by Value, in the file's byte order; the caller must have checked
    // the span's length.
    uint32_t ValueU32(std::span<const uint8_t> v, size_t at) const {
        return big_ ? uint32_t(v[at]) << 24 | uint32_t(v[at + 1]) << 16 | uint32_t(v[at + 2]) << 8 | v[at + 3]
                    : uint32_t(v[at + 3]) << 24 | uint32_t(v[at + 2]) << 16 | uint32_t(v[at + 1]) << 8 | v[at];
    }

    std::span<const uint8_t> data_;
    bool big_ = false;
};

// The offset tag is read only when the date parses, and a missing or malformed offset leaves
// offsetMinutes empty.
std::optional<DateTime> DateWithOffset(const TiffView& tiff, uint32_t ifd, uint16_t dateTag, uint16_t offsetTag) {
    std::optional<DateTime> date = ParseDate(tiff.Text(ifd, dateTag));
    if (date) date->offsetMinutes = ParseOffset(tiff.Text(ifd, offsetTag));
    return date;
}

// Pieces are separated by semicolons, and empty ones are dropped: "sea; beach;;" gives "sea" and
// "beach". When from reaches the size, find returns npos, end is clamped to the size, and the
// empty piece pushes from past the size, which ends the loop.
std::vector<std::string> SplitKeywords(const std::string& text) {
    std::vector<std::string> words;
    size_t from = 0;
    while (from <= text.size()) {
        const size_t end = std::min(text.find(';', from), text.size());
        std::string word = Trimmed(std::string_view(text).substr(from, end - from));
        if (!word.empty()) words.push_back(std::move(word));
        from = end + 1;
    }
    return words;
}

std::optional<GeoPosition> Position(const TiffView& tiff, uint32_t gps) {
    const std::string latRef = tiff.Text(gps, kGpsLatitudeRef), lonRef = tiff.Text(gps, kGpsLongitudeRef);
    const std::optional<double> lat = tiff.Degrees(gps, kGpsLatitude), lon = tiff.Degrees(gps, kGpsLongitude);
    // The reference tags must be exactly N or S and E or W after trimming; otherwise there is no
    // position.
    if (!lat || !lon || (latRef != "N" && latRef != "S") || (lonRef != "E" && lonRef != "W")) return std::nullopt;
    // Degrees never returns a negative value, so only the upper bounds need checking; the sign
    // comes from the reference letter.
    if (*lat > 90 || *lon > 180) return std::nullopt;
    return GeoPosition{latRef == "S" ? -*lat : *lat, lonRef == "W" ? -*lon : *lon};
}

}  // namespace

// make, model, description, exifModified and the Windows fields are assigned unconditionally, so a
// later block replaces an earlier one's values even with empty ones. taken and position are
// assigned only when their sub-IFD pointer is present.
void ReadExif(std::span<const uint8_t> bytes, Findings& out, bool wholeFile) {
    TiffView tiff(bytes);
    if (!tiff.Open()) return;
    const uint32_t ifd0 = tiff.FirstIfd();
    BlockFacts& exif = out.exif;
    exif.make = tiff.Text(ifd0, kMake);
    exif.model = tiff.Text(ifd0, kModel);
    exif.description = tiff.Text(ifd0, kImageDescription);
    out.exifModified = ParseDate(tiff.Text(ifd0, kDateTime));
    if (const uint32_t sub = tiff.Pointer(ifd0, kExifIfd)) {
        exif.taken = DateWithOffset(tiff, sub, kDateTimeOriginal, kOffsetTimeOriginal);
        // DateTimeDigitized is used only when DateTimeOriginal is missing or does not parse.
        if (!exif.taken) exif.taken = DateWithOffset(tiff, sub, kDateTimeDigitized, kOffsetTimeDigitized);
    }
    if (const uint32_t gps = tiff.Pointer(ifd0, kGpsIfd)) exif.position = Position(tiff, gps);

    BlockFacts& windows = out.windows;
    windows.title = TextFromUtf16Le(tiff.Value(ifd0, kXpTitle));
    windows.description = TextFromUtf16Le(tiff.Value(ifd0, kXpComment));
    // XPSubject stands in only when XPComment gives no text.
    if (windows.description.empty()) windows.description = TextFromUtf16Le(tiff.Value(ifd0, kXpSubject));
    windows.keywords = SplitKeywords(TextFromUtf16Le(tiff.Value(ifd0, kXpKeywords)));

    // The XMP, IPTC and 8BIM tags of IFD0 are read only when the caller passes wholeFile.
    if (!wholeFile) return;
    const std::span<const uint8_t> xmp = tiff.Value(ifd0, kXmpPacket);
    // A missing tag gives an empty span, so ReadXmp then receives an empty string.
    ReadXmp(std::string_view(reinterpret_cast<const char*>(xmp.data()), xmp.size()), out);
    ReadIptc(tiff.Value(ifd0, kIptcBlock), out);
    ReadPhotoshopResources(tiff.Value(ifd0, kPhotoshopResources), out);
}

}  // namespace gfx::codec::meta::detail
