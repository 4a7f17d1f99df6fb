#pragma once
// What a photo or video file says about itself (gfx/codec/meta), with the file's modification
// time as the date of last resort, and the date-taken key the "date-taken" order sorts by.

#include <cstdint>
#include <filesystem>
#include <map>

#include "gfx/codec/meta/photo_meta.h"

namespace scrpack {

// The file's metadata; a file that says nothing of its date gets its modification time (UTC),
// with DateSource::kFileTime. A file that cannot be read gives an empty record.
gfx::codec::meta::PhotoMeta ReadFileMeta(const std::filesystem::path& file);

// The date of ReadFileMeta as YYYYMMDDhhmmss, so dates compare as numbers; 0 when there is none.
int64_t DateTaken(const std::filesystem::path& file);

// The day of a date in the form above as days since 1970-01-01 (the same number for every time of
// that day); 0 for 0 or a date that is no calendar day.
uint32_t DayNumber(int64_t dateTaken);

// Each file's metadata read once, for the manifest's orders and captions.
class PhotoFacts {
public:
    const gfx::codec::meta::PhotoMeta& Of(const std::filesystem::path& file);

private:
    std::map<std::filesystem::path, gfx::codec::meta::PhotoMeta> known_;
};

}  // namespace scrpack
