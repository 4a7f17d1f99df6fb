#include "photo_date.h"

#include <chrono>
#include <cstring>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/package/file_io.h"
#include "gfx/codec/photo/photo_decode.h"

namespace scrpack {

namespace {

// Camera files keep their EXIF block near the start; this much is read to find it.
constexpr size_t kHeadBytes = 256 * 1024;
// Photos read whole for their EXIF block are at most this large.
constexpr uint64_t kMaxPhotoBytes = uint64_t(256) << 20;

constexpr uint16_t kDateTime = 0x0132;
constexpr uint16_t kExifIfd = 0x8769;
constexpr uint16_t kDateTimeOriginal = 0x9003;
constexpr uint16_t kTypeAscii = 2;
constexpr uint16_t kTypeLong = 4;

class Tiff {
public:
    explicit Tiff(std::span<const uint8_t> data) : data_(data) {}

    bool Open() {
        if (data_.size() < 8) return false;
        if (data_[0] == 'I' && data_[1] == 'I') big_ = false;
        else if (data_[0] == 'M' && data_[1] == 'M') big_ = true;
        else return false;
        return U16(2) == 42;
    }
    bool Has(size_t at, size_t n) const { return at <= data_.size() && n <= data_.size() - at; }
    uint16_t U16(size_t at) const {
        return big_ ? uint16_t(data_[at] << 8 | data_[at + 1]) : uint16_t(data_[at + 1] << 8 | data_[at]);
    }
    uint32_t U32(size_t at) const {
        return big_ ? uint32_t(U16(at)) << 16 | U16(at + 2) : uint32_t(U16(at + 2)) << 16 | U16(at);
    }

    // The entry of `tag` in the IFD at `ifd`: its offset, or 0 when missing.
    size_t Find(size_t ifd, uint16_t tag) const {
        if (!Has(ifd, 2)) return 0;
        const size_t count = U16(ifd);
        for (size_t i = 0; i < count; ++i) {
            const size_t entry = ifd + 2 + 12 * i;
            if (!Has(entry, 12)) return 0;
            if (U16(entry) == tag) return entry;
        }
        return 0;
    }

    std::optional<int64_t> Date(size_t ifd, uint16_t tag) const {
        const size_t entry = Find(ifd, tag);
        if (entry == 0 || U16(entry + 2) != kTypeAscii || U32(entry + 4) < 19) return std::nullopt;
        const size_t at = U32(entry + 8);
        if (!Has(at, 19)) return std::nullopt;
        // "YYYY:MM:DD hh:mm:ss"
        const std::string_view text(reinterpret_cast<const char*>(data_.data() + at), 19);
        int64_t value = 0;
        int digits = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const bool separator = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
            if (separator) continue;
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            value = value * 10 + (text[i] - '0');
            ++digits;
        }
        if (digits != 14 || value < 10000101000000) return std::nullopt;  // "0000:00:00 ..." = unknown
        return value;
    }

    size_t FirstIfd() const { return U32(4); }

    size_t ExifIfd(size_t ifd0) const {
        const size_t entry = Find(ifd0, kExifIfd);
        return entry && U16(entry + 2) == kTypeLong ? U32(entry + 8) : 0;
    }

private:
    std::span<const uint8_t> data_;
    bool big_ = false;
};

std::optional<int64_t> TiffDate(std::span<const uint8_t> tiffBytes) {
    Tiff tiff(tiffBytes);
    if (!tiff.Open()) return std::nullopt;
    const size_t ifd0 = tiff.FirstIfd();
    if (const size_t exif = tiff.ExifIfd(ifd0)) {
        if (auto original = tiff.Date(exif, kDateTimeOriginal)) return original;
    }
    return tiff.Date(ifd0, kDateTime);
}

int64_t FileTimeKey(const std::filesystem::path& file) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec) return 0;
    const auto seconds = std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written));
    const auto days = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day ymd(days);
    const std::chrono::hh_mm_ss time(seconds - days);
    return ((int64_t(int(ymd.year())) * 100 + unsigned(ymd.month())) * 100 + unsigned(ymd.day())) * 1000000 +
           int64_t(time.hours().count()) * 10000 + int64_t(time.minutes().count()) * 100 + time.seconds().count();
}

}  // namespace

std::optional<int64_t> ExifDateTaken(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 4 && (bytes[0] == 'I' || bytes[0] == 'M')) return TiffDate(bytes);
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    // JPEG segments up to the first scan.
    size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xDA || marker == 0xD9) break;
        const size_t length = size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        if (length < 2 || at + 2 + length > bytes.size()) break;
        const std::span<const uint8_t> body = bytes.subspan(at + 4, length - 2);
        if (marker == 0xE1 && body.size() > 6 && std::memcmp(body.data(), "Exif\0\0", 6) == 0) {
            return TiffDate(body.subspan(6));
        }
        at += 2 + length;
    }
    return std::nullopt;
}

int64_t DateTaken(const std::filesystem::path& file) {
    if (std::optional<package::InputFile> in = package::InputFile::Open(file)) {
        std::vector<uint8_t> head(size_t(std::min<uint64_t>(in->Size(), kHeadBytes)));
        head.resize(in->ReadAt(0, head));
        if (std::optional<int64_t> date = ExifDateTaken(head)) return *date;
        // HEIC and WebP keep their EXIF block where their own structure says, often past the head.
        if (gfx::codec::SniffPhotoFormat(head) != gfx::codec::PhotoFormat::kNone && in->Size() <= kMaxPhotoBytes) {
            std::vector<uint8_t> whole(size_t(in->Size()));
            if (package::ReadExact(*in, 0, whole)) {
                if (std::optional<int64_t> date = ExifDateTaken(gfx::codec::PhotoExif(whole))) return *date;
            }
        }
    }
    return FileTimeKey(file);
}

uint32_t DayNumber(int64_t dateTaken) {
    if (dateTaken <= 0) return 0;
    const int64_t ymd = dateTaken / 1000000;
    const std::chrono::year_month_day day{std::chrono::year(int(ymd / 10000)), std::chrono::month(unsigned(ymd / 100 % 100)),
                                          std::chrono::day(unsigned(ymd % 100))};
    if (!day.ok()) return 0;
    const int64_t days = std::chrono::sys_days(day).time_since_epoch().count();
    return days > 0 && days <= int64_t(UINT32_MAX) ? uint32_t(days) : 0;
}

}  // namespace scrpack
