/*
 * Finds photo metadata in JPEG, PNG, WebP, TIFF and ISO-BMFF files (HEIF, movies with a moov box,
 * and JPEG XL boxes) and merges it into one PhotoMeta. ReadPhotoMeta picks a walker by the file's
 * leading bytes. Each walker steps through its segments, chunks or boxes with length checks and
 * passes the EXIF, XMP, IPTC and PNG text blocks it meets to the detail readers, which fill one
 * shared Findings. Merge then takes each PhotoMeta field from the Findings in a fixed order of
 * sources, and the remaining functions present the result as text.
 */
#include "gfx/codec/meta/photo_meta.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gfx/codec/meta/meta_blocks.h"

namespace gfx::codec::meta {

namespace {

using detail::Findings;

// Pictures kept inside an ISO-BMFF file as items (HEIC's EXIF and XMP) are read up to this size.
constexpr uint64_t kMaxItemBytes = uint64_t(16) << 20;
// Boxes nest; a file nesting deeper than this is damaged or hostile.
constexpr int kMaxBoxDepth = 8;
// Seconds from 1904-01-01, the QuickTime epoch, to 1970-01-01.
constexpr int64_t kQuickTimeEpoch = 2082844800;

// Descriptions cameras write on every picture: they say nothing about the photo.
constexpr std::string_view kCameraDefaults[] = {
    "OLYMPUS DIGITAL CAMERA", "SONY DSC", "DIGITAL CAMERA", "KONICA MINOLTA DIGITAL CAMERA",
    "MINOLTA DIGITAL CAMERA", "Default", "default", "SAMSUNG", "LG Electronics", "Exif_JPEG_PICTURE",
};

using detail::Be16;
using detail::Be32;
// Be64 and Le32 do no bounds checks; callers must make sure the bytes are there.
uint64_t Be64(std::span<const uint8_t> b, size_t at) { return uint64_t(Be32(b, at)) << 32 | Be32(b, at + 4); }
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
// The view refers to the same bytes, so it is valid only while the span's data lives.
std::string_view Chars(std::span<const uint8_t> b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }
bool StartsWith(std::span<const uint8_t> b, std::string_view prefix) {
    return b.size() >= prefix.size() && std::memcmp(b.data(), prefix.data(), prefix.size()) == 0;
}

// An EXIF block that may start with "Exif\0\0" before its TIFF header.
void ReadExifBlock(std::span<const uint8_t> block, Findings& out) {
    // Stripping the optional six-byte prefix leaves the TIFF header that ReadExif expects.
    if (StartsWith(block, std::string_view("Exif\0\0", 6))) block = block.subspan(6);
    detail::ReadExif(block, out);
}

// Walks the segments from just after the SOI marker and stops at the start of scan or end of
// image, since metadata segments come before the image data.
void ReadJpeg(std::span<const uint8_t> b, Findings& out) {
    static constexpr std::string_view kXmpHeader("http://ns.adobe.com/xap/1.0/\0", 29);
    static constexpr std::string_view kPhotoshop("Photoshop 3.0\0", 14);
    size_t at = 2;
    while (at + 4 <= b.size()) {
        // Each segment is 0xFF, a marker byte, then a 2-byte length that counts itself but not the
        // marker; a byte other than 0xFF here ends the walk.
        if (b[at] != 0xFF) return;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) return;
        // Marker 0x01 and the restart markers 0xD0 to 0xD7 have no length field, so only their two
        // bytes are skipped.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        const size_t length = Be16(b, at + 2);
        // b.size() - at - 2 cannot underflow because at + 4 <= size. Example: length 16 gives a
        // 14-byte body starting at at + 4, and the next segment starts at at + 18.
        if (length < 2 || length > b.size() - at - 2) return;
        const std::span<const uint8_t> body = b.subspan(at + 4, length - 2);
        if (marker == 0xE1 && StartsWith(body, std::string_view("Exif\0\0", 6))) {
            ReadExifBlock(body, out);
        } else if (marker == 0xE1 && StartsWith(body, kXmpHeader)) {
            detail::ReadXmp(Chars(body.subspan(kXmpHeader.size())), out);
        } else if (marker == 0xED && StartsWith(body, kPhotoshop)) {
            detail::ReadPhotoshopResources(body.subspan(kPhotoshop.size()), out);
        }
        at += 2 + length;
    }
}

// PNG texts: tEXt (Latin-1) and uncompressed iTXt (UTF-8, which also carries XMP).
void ReadPngText(std::string_view type, std::span<const uint8_t> data, Findings& out) {
    // The keyword ends at the first NUL, and a chunk without one is ignored.
    const auto nul = std::find(data.begin(), data.end(), uint8_t(0));
    if (nul == data.end()) return;
    const std::string_view keyword = Chars(data.first(size_t(nul - data.begin())));
    std::span<const uint8_t> text = data.subspan(keyword.size() + 1);
    if (type == "iTXt") {
        if (text.size() < 2 || text[0] != 0) return;  // compressed: not read
        text = text.subspan(2);
        // After the two flag bytes come two NUL-ended strings, skipped here, and then the text
        // itself.
        for (int skip = 0; skip < 2; ++skip) {  // language tag, translated keyword
            const auto end = std::find(text.begin(), text.end(), uint8_t(0));
            if (end == text.end()) return;
            text = text.subspan(size_t(end - text.begin()) + 1);
        }
        // XMP carried in iTXt goes to ReadXmp, not to the PNG fields.
        if (keyword == "XML:com.adobe.xmp") return detail::ReadXmp(Chars(text), out);
    }
    // A repeated Title or Description keeps the last chunk's text.
    if (keyword == "Title") out.png.title = detail::TextFromBytes(text);
    if (keyword == "Description") out.png.description = detail::TextFromBytes(text);
}

void ReadPng(std::span<const uint8_t> b, Findings& out) {
    // Starts after the 8-byte signature. Each chunk is a 4-byte length, a 4-byte type, the data
    // and a 4-byte CRC, hence 12 + length per step.
    size_t at = 8;
    while (at + 12 <= b.size()) {
        const size_t length = Be32(b, at);
        const std::string_view type = Chars(b.subspan(at + 4, 4));
        // Reading stops at IEND or at the first chunk whose length runs past the file.
        if (length > b.size() - at - 12 || type == "IEND") return;
        const std::span<const uint8_t> data = b.subspan(at + 8, length);
        if (type == "eXIf") detail::ReadExif(data, out);
        else if (type == "tEXt" || type == "iTXt") ReadPngText(type, data, out);
        at += 12 + length;
    }
}

void ReadWebp(std::span<const uint8_t> b, Findings& out) {
    // Starts after the 12-byte RIFF header; each chunk is a type, a little-endian length, and data
    // padded to an even length.
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string_view type = Chars(b.subspan(at, 4));
        const size_t length = Le32(b, at + 4);
        if (length > b.size() - at - 8) return;
        const std::span<const uint8_t> data = b.subspan(at + 8, length);
        if (type == "EXIF") ReadExifBlock(data, out);
        else if (type == "XMP ") detail::ReadXmp(Chars(data), out);
        // Example: a 5-byte chunk advances at by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
}

struct Box {
    std::string_view type;
    std::span<const uint8_t> body;
    // start counts from the beginning of the span passed to Boxes, not from the file.
    size_t start = 0;  // offset of the body in what was walked
};

// The boxes in `b`, in order; stops at the first that does not fit.
std::vector<Box> Boxes(std::span<const uint8_t> b) {
    std::vector<Box> boxes;
    size_t at = 0;
    while (at + 8 <= b.size()) {
        uint64_t size = Be32(b, at);
        size_t header = 8;
        // Size 1 means a 64-bit size follows the type, and size 0 means the box runs to the end of
        // the span.
        if (size == 1) {
            if (at + 16 > b.size()) break;
            size = Be64(b, at + 8);
            header = 16;
        } else if (size == 0) {
            size = b.size() - at;
        }
        // A size smaller than its own header, or past the span's end, stops the walk, so only
        // boxes that fit are returned.
        if (size < header || size > b.size() - at) break;
        boxes.push_back({Chars(b.subspan(at + 4, 4)), b.subspan(at + header, size_t(size) - header), at + header});
        at += size_t(size);
    }
    return boxes;
}

// Reads big-endian numbers of 0, 4 or 8 bytes (ISO-BMFF's variable field sizes) off a span.
class FieldReader {
public:
    explicit FieldReader(std::span<const uint8_t> b) : b_(b) {}
    bool ok() const { return ok_; }
    // Take(0) returns 0 without moving or failing, which serves fields of size 0. Once a read
    // fails every later one returns 0, so callers can read a whole record and check ok() once.
    uint64_t Take(size_t bytes) {
        if (!ok_ || bytes > b_.size() - at_) {
            ok_ = false;
            return 0;
        }
        uint64_t v = 0;
        for (size_t i = 0; i < bytes; ++i) v = v << 8 | b_[at_ + i];
        at_ += bytes;
        return v;
    }
    // A NUL-terminated string.
    std::string_view Text() {
        const size_t start = at_;
        while (at_ < b_.size() && b_[at_] != 0) ++at_;
        if (at_ >= b_.size()) {
            ok_ = false;
            return {};
        }
        // The returned view excludes the NUL, and at_ moves past it.
        return Chars(b_.subspan(start, at_++ - start));
    }

private:
    std::span<const uint8_t> b_;
    size_t at_ = 0;
    bool ok_ = true;
};

struct ItemPlace {
    uint32_t id = 0;
    bool inIdat = false;
    std::vector<std::pair<uint64_t, uint64_t>> extents;  // offset, length
};

// Parses an iloc box: version and flags, then a 16-bit field of 4-bit sizes for offset, length,
// base offset and, from version 1, extent index, then the items. Versions below 2 use 16-bit item
// counts and ids, later versions 32-bit ones.
std::vector<ItemPlace> ItemLocations(std::span<const uint8_t> iloc) {
    std::vector<ItemPlace> places;
    FieldReader r(iloc);
    const auto version = r.Take(1);
    r.Take(3);
    const uint64_t sizes = r.Take(2);
    // Example: sizes 0x4400 means 4-byte offsets and lengths and no base offset, since Take(0)
    // yields 0.
    const size_t offsetSize = sizes >> 12 & 15, lengthSize = sizes >> 8 & 15, baseSize = sizes >> 4 & 15;
    const size_t indexSize = version >= 1 ? sizes & 15 : 0;
    const uint64_t count = r.Take(version < 2 ? 2 : 4);
    for (uint64_t i = 0; i < count && r.ok(); ++i) {
        ItemPlace place;
        place.id = uint32_t(r.Take(version < 2 ? 2 : 4));
        // The low 4 bits are the construction method; method 1 means the extents lie in the meta
        // box's idat.
        if (version >= 1) place.inIdat = (r.Take(2) & 15) == 1;
        r.Take(2);  // data reference
        const uint64_t base = r.Take(baseSize);
        const uint64_t extents = r.Take(2);
        for (uint64_t e = 0; e < extents && r.ok(); ++e) {
            r.Take(indexSize);
            const uint64_t offset = r.Take(offsetSize);
            const uint64_t length = r.Take(lengthSize);
            // Extent offsets are stored relative to the item's base offset, so the two are added
            // here.
            place.extents.emplace_back(base + offset, length);
        }
        // An item is kept only when all its fields were read, and a truncated entry also ends the
        // loop.
        if (r.ok()) places.push_back(std::move(place));
    }
    return places;
}

// The bytes of an item: its extents joined, from the file or the meta box's idat; empty when
// one lies outside or the whole is past the limit (an extent of length 0 runs to the end).
std::vector<uint8_t> ItemBytes(const ItemPlace& place, std::span<const uint8_t> file, std::span<const uint8_t> idat) {
    const std::span<const uint8_t> from = place.inIdat ? idat : file;
    std::vector<uint8_t> bytes;
    for (auto [offset, length] : place.extents) {
        // Bounds are checked by subtraction so a 64-bit offset plus length cannot wrap.
        if (offset > from.size()) return {};
        if (length == 0) length = from.size() - offset;
        // The limit applies to the joined total, so many small extents cannot exceed it either.
        if (length > from.size() - offset || bytes.size() + length > kMaxItemBytes) return {};
        bytes.insert(bytes.end(), from.begin() + ptrdiff_t(offset), from.begin() + ptrdiff_t(offset + length));
    }
    return bytes;
}

// The EXIF and XMP items of a HEIF "meta" box.
void ReadHeifMeta(std::span<const uint8_t> meta, std::span<const uint8_t> file, Findings& out) {
    // meta is a full box: its first 4 bytes are version and flags, and its children follow.
    if (meta.size() < 4) return;
    std::span<const uint8_t> iinf, iloc, idat;
    for (const Box& box : Boxes(meta.subspan(4))) {
        if (box.type == "iinf") iinf = box.body;
        else if (box.type == "iloc") iloc = box.body;
        else if (box.type == "idat") idat = box.body;
    }
    if (iinf.size() < 6 || iloc.empty()) return;
    // iinf version 0 has a 2-byte entry count after its 4 bytes of version and flags, and later
    // versions have a 4-byte count; the infe boxes follow.
    const size_t entriesAt = iinf[0] == 0 ? 6 : 8;
    if (iinf.size() < entriesAt) return;
    std::vector<std::pair<uint32_t, bool>> wanted;  // item, true for EXIF (false: XMP)
    for (const Box& infe : Boxes(iinf.subspan(entriesAt))) {
        if (infe.type != "infe") continue;
        FieldReader r(infe.body);
        const uint64_t version = r.Take(1);
        r.Take(3);
        // Only infe versions 2 and 3 carry an item type; older entries are skipped.
        if (version < 2) continue;
        const auto id = uint32_t(r.Take(version == 2 ? 2 : 4));
        r.Take(2);
        // The item type is a four-character code read big-endian, followed by the NUL-ended item
        // name.
        const uint64_t type = r.Take(4);
        r.Text();  // name
        if (!r.ok()) continue;
        if (type == 0x45786966) {  // "Exif"
            wanted.emplace_back(id, true);
        } else if (type == 0x6D696D65) {  // "mime"
            // A mime item counts as XMP only when its content type, the string after the name, is
            // application/rdf+xml.
            if (r.Text() == "application/rdf+xml" && r.ok()) wanted.emplace_back(id, false);
        }
    }
    const std::vector<ItemPlace> places = ItemLocations(iloc);
    for (const auto& item : wanted) {
        const uint32_t id = item.first;  // named: clang 14 captures no structured bindings
        const bool isExif = item.second;
        // An item with no location entry is skipped.
        const auto place = std::find_if(places.begin(), places.end(), [&](const ItemPlace& p) { return p.id == id; });
        if (place == places.end()) continue;
        const std::vector<uint8_t> bytes = ItemBytes(*place, file, idat);
        if (!isExif) {
            detail::ReadXmp(Chars(bytes), out);
        } else if (bytes.size() >= 4) {
            // The TIFF header follows a 4-byte offset to it ("Exif\0\0" usually lies between).
            const uint64_t skip = Be32(bytes, 0);
            // The check keeps 4 + skip inside bytes; an item that ItemBytes refused arrives empty
            // and fails the size test before it.
            if (skip <= bytes.size() - 4) detail::ReadExif(std::span(bytes).subspan(4 + size_t(skip)), out);
        }
    }
}

std::optional<DateTime> QuickTimeDate(std::span<const uint8_t> mvhd) {
    if (mvhd.size() < 12) return std::nullopt;
    // Version 1 stores the creation time as 64 bits after the 4 bytes of version and flags,
    // version 0 as 32 bits; the 12-byte minimum covers both.
    const uint64_t seconds = mvhd[0] == 1 ? (mvhd.size() >= 12 ? Be64(mvhd, 4) : 0) : Be32(mvhd, 4);
    // The upper bound is the seconds from 1970 to the last second of year 9999, shifted by the
    // epoch.
    if (seconds <= uint64_t(kQuickTimeEpoch) || seconds > uint64_t(kQuickTimeEpoch) + 253402300799ull) {
        return std::nullopt;  // 0 (unknown), before 1970 or past year 9999: not a real date
    }
    using namespace std::chrono;
    // Example: kQuickTimeEpoch + 90061 seconds gives 1970-01-02 01:01:01 with offset 0, since the
    // header time is UTC.
    const sys_seconds at{std::chrono::seconds(int64_t(seconds) - kQuickTimeEpoch)};
    const sys_days day = floor<days>(at);
    const year_month_day ymd(day);
    const hh_mm_ss time(at - day);
    return DateTime{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(time.hours().count()),
                    int(time.minutes().count()), int(time.seconds().count()), 0};
}

void ReadIsoBoxes(std::span<const uint8_t> boxes, std::span<const uint8_t> file, Findings& out, int depth) {
    // Recursion happens only into moov boxes, and the depth cap bounds it for nested moov boxes.
    if (depth > kMaxBoxDepth) return;
    for (const Box& box : Boxes(boxes)) {
        // meta, Exif and xml boxes count only at the top level, and mvhd only directly inside a
        // top-level moov. Later mvhd boxes are read only while no date has been found.
        if (box.type == "meta" && depth == 0) {
            ReadHeifMeta(box.body, file, out);
        } else if (box.type == "moov") {
            ReadIsoBoxes(box.body, file, out, depth + 1);
        } else if (box.type == "mvhd" && depth == 1 && !out.quickTime) {
            out.quickTime = QuickTimeDate(box.body);
        } else if (box.type == "Exif" && depth == 0 && box.body.size() >= 4) {  // JPEG XL
            // The body opens with a 4-byte offset to the TIFF header, counted from after those 4
            // bytes.
            const uint32_t skip = Be32(box.body, 0);
            if (skip <= box.body.size() - 4) detail::ReadExif(box.body.subspan(4 + skip), out);
        } else if (box.type == "xml " && depth == 0) {  // JPEG XL
            detail::ReadXmp(Chars(box.body), out);
        }
    }
}

// Looks only at the type of the first box, at offset 4, against the types that may open such a
// file.
bool IsIsoBmff(std::span<const uint8_t> b) {
    if (b.size() < 12) return false;
    const std::string_view type = Chars(b.subspan(4, 4));
    return type == "ftyp" || type == "moov" || type == "mdat" || type == "wide" || type == "free" || type == "skip" ||
           type == "pnot" || type == "JXL ";
}

// An exact, case-sensitive match against the list, after the description's trimming.
bool IsCameraDefault(const std::string& description) {
    return std::find(std::begin(kCameraDefaults), std::end(kCameraDefaults), description) != std::end(kCameraDefaults);
}

// Returns the first non-empty candidate, or else the first candidate itself; the list must not be
// empty.
template <class T>
const T& FirstSet(std::initializer_list<const T*> candidates) {
    for (const T* c : candidates) {
        if (!c->empty()) return *c;
    }
    return **candidates.begin();
}

PhotoMeta Merge(const Findings& f) {
    PhotoMeta m;
    // The order of preference is the EXIF capture date, then XMP, then IPTC, then the movie
    // header's creation time, with the IFD0 modification date last.
    const std::pair<const std::optional<DateTime>*, DateSource> dates[] = {
        {&f.exif.taken, DateSource::kExif}, {&f.xmp.taken, DateSource::kXmp},
        {&f.iptc.taken, DateSource::kIptc}, {&f.quickTime, DateSource::kQuickTime},
        {&f.exifModified, DateSource::kExif},
    };
    for (const auto& [date, source] : dates) {
        if (*date) {
            m.taken = *date;
            m.dateSource = source;
            break;
        }
    }
    m.make = FirstSet<std::string>({&f.exif.make, &f.xmp.make});
    m.model = FirstSet<std::string>({&f.exif.model, &f.xmp.model});
    m.position = f.exif.position ? f.exif.position : f.xmp.position;
    // Text fields prefer XMP and IPTC, then EXIF where it applies, then the Windows and PNG tags.
    m.title = FirstSet<std::string>({&f.xmp.title, &f.iptc.title, &f.windows.title, &f.png.title});
    static const std::string kNone;
    // A camera's stock description counts as empty, so it cannot win over a Windows or PNG
    // description.
    const std::string& exifDescription = IsCameraDefault(f.exif.description) ? kNone : f.exif.description;
    m.description = FirstSet<std::string>(
        {&f.xmp.description, &f.iptc.description, &exifDescription, &f.windows.description, &f.png.description});
    // Keywords come whole from one source and are not merged across sources.
    m.keywords = FirstSet<std::vector<std::string>>({&f.xmp.keywords, &f.iptc.keywords, &f.windows.keywords});
    return m;
}

// True when the model starts with the make's first word, ignoring case.
bool SameWordStart(std::string_view model, std::string_view make) {
    const std::string_view word = make.substr(0, make.find(' '));
    if (word.empty() || model.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(model[i])) != std::tolower(static_cast<unsigned char>(word[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

const char* DateSourceName(DateSource source) {
    switch (source) {
        case DateSource::kExif: return "EXIF";
        case DateSource::kXmp: return "XMP";
        case DateSource::kIptc: return "IPTC";
        case DateSource::kQuickTime: return "QuickTime";
        case DateSource::kFileTime: return "file time";
        case DateSource::kNone: break;
    }
    return "none";
}

std::string PhotoMeta::Camera() const {
    if (make.empty()) return model;
    if (model.empty()) return make;
    // Example: make "Acme Optics" with model "ACME X100" gives "ACME X100", while make "Acme" with
    // model "X100" gives "Acme X100".
    return SameWordStart(model, make) ? model : make + " " + model;
}

bool PhotoMeta::Empty() const {
    return !taken && make.empty() && model.empty() && !position && title.empty() && description.empty() &&
           keywords.empty();
}

PhotoMeta ReadPhotoMeta(std::span<const uint8_t> file) {
    Findings found;
    // A file matching no known signature reaches Merge with empty Findings and yields an empty
    // PhotoMeta.
    if (file.size() >= 4 && file[0] == 0xFF && file[1] == 0xD8) {
        ReadJpeg(file, found);
    } else if (StartsWith(file, "\x89PNG\r\n\x1A\n")) {
        ReadPng(file, found);
    } else if (file.size() >= 12 && StartsWith(file, "RIFF") && StartsWith(file.subspan(8), "WEBP")) {
        ReadWebp(file, found);
    } else if (StartsWith(file, "II*\0") || StartsWith(file, std::string_view("MM\0*", 4))) {
        // A TIFF file is itself the TIFF structure, so it is read with wholeFile set to take its
        // XMP and IPTC tags too.
        detail::ReadExif(file, found, true);
    } else if (IsIsoBmff(file)) {
        // The whole file serves both as the box list and as the space that item locations point
        // into.
        ReadIsoBoxes(file, file, found, 0);
    }
    return Merge(found);
}

std::string FormatIsoDate(const DateTime& d) {
    char text[40];
    // Example: 2023-05-01 10:20:30 with offset 120 gives "2023-05-01T10:20:30+02:00"; offset 0
    // gives a trailing Z, and no offset gives no suffix.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
    std::string out = text;
    if (d.offsetMinutes) {
        if (*d.offsetMinutes == 0) return out + "Z";
        const int m = std::abs(*d.offsetMinutes);
        std::snprintf(text, sizeof text, "%c%02d:%02d", *d.offsetMinutes < 0 ? '-' : '+', m / 60, m % 60);
        out += text;
    }
    return out;
}

std::string FormatPosition(const GeoPosition& p) {
    // Example: 48.8584 times 600 rounds to 29315, giving 48 degrees and 515 tenths, printed as
    // 51.5 minutes; 10.9999 rounds to 6600, which prints as 11 degrees 0.0 minutes.
    const auto part = [](double degrees, char positive, char negative) {
        // Tenths of a minute, rounded once so that 59.96' becomes the next degree.
        const long tenths = std::lround(std::abs(degrees) * 600);
        char text[32];
        std::snprintf(text, sizeof text, "%ld\xC2\xB0%ld.%ld'%c", tenths / 600, tenths % 600 / 10, tenths % 10,
                      degrees < 0 ? negative : positive);
        return std::string(text);
    };
    // Negative values take the S or W letter and are printed as their absolute value.
    return part(p.latitude, 'N', 'S') + " " + part(p.longitude, 'E', 'W');
}

}  // namespace gfx::codec::meta
