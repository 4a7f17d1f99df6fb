#pragma once
// What a photo or video file says about itself: when it was taken, with which camera, where, and
// the title, description and keywords people gave it. Read from the metadata blocks every format
// we take carries (EXIF, IPTC, XMP and the Windows Explorer tags in JPEG, TIFF, PNG, WebP,
// HEIC/AVIF and JPEG XL; the movie header of MP4/MOV), by bounded readers of our own that never
// read outside the bytes given and give up quietly on a damaged block.
//
// Texts come out as UTF-8. When several blocks say the same thing, the one photo software writes
// last wins: XMP before IPTC before the EXIF text tags before the Windows tags.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gfx::codec::meta {

// Where the date taken came from. kFileTime is never set here: the caller that knows the file
// falls back to its time.
enum class DateSource { kNone, kExif, kXmp, kIptc, kQuickTime, kFileTime };

// "EXIF", "XMP", "IPTC", "QuickTime", "file time", "none".
const char* DateSourceName(DateSource source);

// A clock time as the camera wrote it; `offsetMinutes` east of UTC when the file says it (EXIF
// OffsetTimeOriginal, an XMP date with a zone, QuickTime times, which are UTC).
struct DateTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    std::optional<int> offsetMinutes;

    // YYYYMMDDhhmmss as a number, so dates compare as numbers (the offset left out: photos of one
    // camera order by its clock).
    int64_t Key() const;
    // 0 = Monday .. 6 = Sunday.
    int Weekday() const;
    bool Valid() const;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Degrees, north and east positive.
struct GeoPosition {
    double latitude = 0, longitude = 0;
};

struct PhotoMeta {
    std::optional<DateTime> taken;
    DateSource dateSource = DateSource::kNone;
    std::string make, model;
    std::optional<GeoPosition> position;
    std::string title, description;
    std::vector<std::string> keywords;

    // Make and model as people say it: "Canon EOS R6", not "Canon Canon EOS R6".
    std::string Camera() const;
    bool Empty() const;
};

// Everything the bytes of a picture or video file say; fields stay empty where they say nothing.
PhotoMeta ReadPhotoMeta(std::span<const uint8_t> file);

// "2023-05-01T10:20:30", with "+02:00" (or "Z") when the offset is known.
std::string FormatIsoDate(const DateTime& date);
// "48°51.4'N 2°21.1'E" in UTF-8.
std::string FormatPosition(const GeoPosition& position);

}  // namespace gfx::codec::meta
