#include "photo_date.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>
#include <vector>

#include "common/package/file_io.h"

namespace scrpack {

namespace {

using gfx::codec::meta::DateSource;
using gfx::codec::meta::DateTime;
using gfx::codec::meta::PhotoMeta;

// A JPEG keeps its metadata in segments before the picture data, within this much of its start.
constexpr size_t kJpegHeadBytes = 1 << 20;
// Other formats may keep it anywhere (PNG and WebP often at the end); files up to this size are
// read whole. Larger ones are videos, whose movie header is found box by box.
constexpr uint64_t kWholeFileBytes = uint64_t(64) << 20;
// A movie's header box larger than this is not read.
constexpr uint64_t kMaxMovieHeaderBytes = uint64_t(64) << 20;

bool IsJpeg(std::span<const uint8_t> head) { return head.size() >= 2 && head[0] == 0xFF && head[1] == 0xD8; }

uint64_t Be(std::span<const uint8_t> b, size_t bytes) {
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = v << 8 | b[i];
    return v;
}

// The top-level "ftyp", "meta" and "moov" boxes of a large ISO-BMFF file (a video), joined: the
// metadata reader finds the movie header in them without the media data between.
std::vector<uint8_t> MovieBoxes(const package::InputFile& in) {
    std::vector<uint8_t> kept;
    uint64_t at = 0;
    for (int boxes = 0; boxes < 1000 && at + 8 <= in.Size(); ++boxes) {
        uint8_t header[16];
        if (!package::ReadExact(in, at, std::span(header, 8))) break;
        uint64_t size = Be(header, 4);
        if (size == 1) {
            if (!package::ReadExact(in, at + 8, std::span(header + 8, 8))) break;
            size = Be(std::span(header + 8, 8), 8);
        } else if (size == 0) {
            size = in.Size() - at;
        }
        if (size < 8 || size > in.Size() - at) break;
        const std::string_view type(reinterpret_cast<const char*>(header + 4), 4);
        if ((type == "ftyp" || type == "meta" || type == "moov") && size <= kMaxMovieHeaderBytes) {
            const size_t from = kept.size();
            kept.resize(from + size_t(size));
            if (!package::ReadExact(in, at, std::span(kept).subspan(from))) {
                kept.resize(from);
                break;
            }
        }
        at += size;
    }
    return kept;
}

std::optional<DateTime> FileTime(const std::filesystem::path& file) {
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(file_clock::to_sys(written));
    const auto day = floor<days>(seconds);
    const year_month_day ymd(day);
    const hh_mm_ss time(seconds - day);
    DateTime d{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())), int(time.hours().count()),
               int(time.minutes().count()), int(time.seconds().count()), 0};
    return d.Valid() ? std::optional(d) : std::nullopt;
}

PhotoMeta ReadBytesMeta(const std::filesystem::path& file) {
    const std::optional<package::InputFile> in = package::InputFile::Open(file);
    if (!in) return {};
    std::vector<uint8_t> bytes(size_t(std::min<uint64_t>(in->Size(), kJpegHeadBytes)));
    bytes.resize(in->ReadAt(0, bytes));
    if (IsJpeg(bytes) || in->Size() <= bytes.size()) return gfx::codec::meta::ReadPhotoMeta(bytes);
    if (in->Size() <= kWholeFileBytes) {
        bytes.resize(size_t(in->Size()));
        if (!package::ReadExact(*in, 0, bytes)) return {};
        return gfx::codec::meta::ReadPhotoMeta(bytes);
    }
    return gfx::codec::meta::ReadPhotoMeta(MovieBoxes(*in));
}

}  // namespace

PhotoMeta ReadFileMeta(const std::filesystem::path& file) {
    PhotoMeta meta = ReadBytesMeta(file);
    if (!meta.taken) {
        meta.taken = FileTime(file);
        if (meta.taken) meta.dateSource = DateSource::kFileTime;
    }
    return meta;
}

int64_t DateTaken(const std::filesystem::path& file) {
    const PhotoMeta meta = ReadFileMeta(file);
    return meta.taken ? meta.taken->Key() : 0;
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

const PhotoMeta& PhotoFacts::Of(const std::filesystem::path& file) {
    const auto found = known_.find(file);
    if (found != known_.end()) return found->second;
    return known_.emplace(file, ReadFileMeta(file)).first->second;
}

}  // namespace scrpack
