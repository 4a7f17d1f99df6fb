#pragma once
// The readers of single metadata blocks, each filling what its block says into one Findings; the
// container walk (photo_meta.cpp) hands them the blocks it finds and merges the findings.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/codec/meta/photo_meta.h"

namespace gfx::codec::meta::detail {

// What one kind of block said.
struct BlockFacts {
    std::optional<DateTime> taken;
    std::string make, model, title, description;
    std::vector<std::string> keywords;
    std::optional<GeoPosition> position;
};

struct Findings {
    BlockFacts exif;       // the EXIF tags (DateTimeOriginal, ImageDescription, Make, Model, GPS)
    std::optional<DateTime> exifModified;  // IFD0 DateTime: only when nothing better is known
    BlockFacts windows;    // XPTitle, XPComment, XPSubject, XPKeywords
    BlockFacts iptc;       // IIM record 2
    BlockFacts xmp;
    BlockFacts png;        // PNG's own Title and Description texts
    std::optional<DateTime> quickTime;  // the movie header's creation time (UTC)
};

// A TIFF structure ("II" or "MM", 42, IFD0): the EXIF block of every format, or a TIFF file.
// `wholeFile` also takes the XMP and IPTC blocks a TIFF file keeps in IFD0.
void ReadExif(std::span<const uint8_t> tiff, Findings& out, bool wholeFile = false);
// The IIM records of IPTC (a sequence of 0x1C-tagged datasets).
void ReadIptc(std::span<const uint8_t> iim, Findings& out);
// Photoshop image resources ("8BIM" blocks, as in a JPEG's APP13 after "Photoshop 3.0\0"); the
// IPTC block is resource 0x0404.
void ReadPhotoshopResources(std::span<const uint8_t> resources, Findings& out);
// An XMP packet (RDF/XML).
void ReadXmp(std::string_view xml, Findings& out);

// Big-endian numbers of the formats' own structures; `at` must leave room.
inline uint32_t Be16(std::span<const uint8_t> b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
inline uint32_t Be32(std::span<const uint8_t> b, size_t at) { return Be16(b, at) << 16 | Be16(b, at + 2); }

// Text helpers: UTF-8 kept when valid, else read as Latin-1; UTF-16LE (the Windows tags); blanks
// and NULs trimmed off both ends.
std::string TextFromBytes(std::span<const uint8_t> bytes);
std::string Utf8Text(std::string_view raw);  // as TextFromBytes, NULs inside kept
std::string TextFromUtf16Le(std::span<const uint8_t> bytes);
std::string Trimmed(std::string_view text);
// "2023:05:01 10:20:30" (EXIF) or ISO 8601 "2023-05-01T10:20:30.5+02:00" (XMP; a date alone or
// without seconds too); nullopt for anything else or an impossible date.
std::optional<DateTime> ParseDate(std::string_view text);
// "+02:00", "-05:30", "Z"; nullopt otherwise.
std::optional<int> ParseOffset(std::string_view text);

}  // namespace gfx::codec::meta::detail
