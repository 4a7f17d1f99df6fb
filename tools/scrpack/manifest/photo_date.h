#pragma once
// When a photo was taken, for the "date-taken" order of [[items]] tables: the EXIF
// DateTimeOriginal of a JPEG, TIFF, HEIC/AVIF or WebP (else its DateTime), or the file's
// modification time.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace scrpack {

// YYYYMMDDhhmmss as a number, so dates compare as numbers. From the EXIF block of a JPEG (its APP1
// segment) or of a TIFF file (the file itself); nullopt when the bytes hold no date.
std::optional<int64_t> ExifDateTaken(std::span<const uint8_t> fileStart);

// The EXIF date of the file, else its modification time (UTC) in the same form; 0 when neither
// can be read.
int64_t DateTaken(const std::filesystem::path& file);

// The day of a date in the form above as days since 1970-01-01 (the same number for every time of
// that day); 0 for 0 or a date that is no calendar day.
uint32_t DayNumber(int64_t dateTaken);

}  // namespace scrpack
