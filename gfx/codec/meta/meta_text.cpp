/*
 * Implements DateTime's checks and calendar arithmetic, plus the shared text and date parsers the
 * block readers use. Byte text is cut at its first NUL, kept as UTF-8 when valid or else widened
 * byte by byte as Latin-1, then trimmed. UTF-16LE text is converted with surrogate pairs joined.
 * ParseDate accepts the EXIF colon form and the XMP ISO 8601 form, returning a date only when
 * DateTime::Valid accepts it.
 */
#include <chrono>

#include "common/codepage/code_page.h"
#include "gfx/codec/meta/meta_blocks.h"

namespace gfx::codec::meta {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// `count` digits at `at` as a number; -1 when they are not all digits or run past the text.
int Digits(std::string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The loop advances only through DecodeUtf8 moving at past each sequence it reads.
bool ValidUtf8(std::string_view s) {
    for (size_t at = 0; at < s.size();) {
        if (!common::DecodeUtf8(s, at)) return false;
    }
    return true;
}

}  // namespace

// Offsets are limited to plus or minus 18 hours, the same bound ParseOffset applies.
bool DateTime::Valid() const {
    if (year < 1 || year > 9999 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return false;
    }
    if (offsetMinutes && (*offsetMinutes < -18 * 60 || *offsetMinutes > 18 * 60)) return false;
    // year_month_day::ok checks the month and the day within the month, including leap years, so
    // 2023-02-29 fails while 2024-02-29 passes.
    return std::chrono::year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)),
                                       std::chrono::day(unsigned(day))}
        .ok();
}

// Packs the fields into one decimal number that sorts in time order, ignoring the offset:
// 2023-05-01 10:20:30 gives 20230501102030.
int64_t DateTime::Key() const {
    return ((int64_t(year) * 100 + month) * 100 + day) * 1000000 + int64_t(hour) * 10000 + minute * 100 + second;
}

int DateTime::Weekday() const {
    const std::chrono::sys_days days{std::chrono::year_month_day{
        std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day))}};
    // iso_encoding numbers Monday 1 to Sunday 7, so the result runs from 0 for Monday to 6 for
    // Sunday.
    return int(std::chrono::weekday(days).iso_encoding()) - 1;
}

namespace detail {

std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\0' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string TextFromBytes(std::span<const uint8_t> bytes) {
    // Text tags end at their first NUL, whatever their count says.
    size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    return Utf8Text(std::string_view(reinterpret_cast<const char*>(bytes.data()), length));
}

std::string Utf8Text(std::string_view raw) {
    // In the fallback, a lone byte 0xE9 is not valid UTF-8 and becomes U+00E9, written as two
    // UTF-8 bytes.
    if (ValidUtf8(raw)) return Trimmed(raw);
    std::string out;
    for (const char c : raw) common::AppendUtf8(char32_t(uint8_t(c)), out);
    return Trimmed(out);
}

std::string TextFromUtf16Le(std::span<const uint8_t> bytes) {
    std::string out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t c = uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8;
        if (c == 0) break;
        // A high surrogate followed by a low one joins into one code point: D83D then DE00 gives
        // 0x1F600. A high surrogate with no valid partner, or a lone low one, becomes U+FFFD, and
        // a trailing odd byte is ignored.
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const uint32_t low = uint32_t(bytes[i + 2]) | uint32_t(bytes[i + 3]) << 8;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        common::AppendUtf8(char32_t(c), out);
    }
    return Trimmed(out);
}

std::optional<int> ParseOffset(std::string_view text) {
    if (text == "Z") return 0;
    // Example: "-05:30" gives -330 minutes, and an hour above 18 is rejected.
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
    const int hours = Digits(text, 1, 2), minutes = Digits(text, 4, 2);
    if (hours < 0 || minutes < 0 || hours > 18 || minutes > 59) return std::nullopt;
    return (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

std::optional<DateTime> ParseDate(std::string_view text) {
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.remove_suffix(1);
    DateTime d;
    if (text.size() >= 19 && text[4] == ':' && text[7] == ':' && text[10] == ' ' && text[13] == ':' && text[16] == ':') {
        d = {Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2), Digits(text, 11, 2), Digits(text, 14, 2),
             Digits(text, 17, 2), std::nullopt};
        // Once padding is gone, the EXIF form must be exactly 19 characters; anything after the
        // seconds rejects it.
        if (text.size() != 19) return std::nullopt;
        return d.Valid() ? std::optional(d) : std::nullopt;
    }
    // ISO 8601 as XMP writes it.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    d.year = Digits(text, 0, 4), d.month = Digits(text, 5, 2), d.day = Digits(text, 8, 2);
    size_t at = 10;
    // Tracing "2023-05-01T10:20:30.5+02:00": T sits at 10, hour and minute are read at 11 and 14,
    // and at moves to 16. There ':' brings seconds from 17, the fraction digit at 20 is skipped,
    // and "+02:00" at 21 gives offset 120.
    if (at < text.size()) {
        // Date-only text skips this block and leaves the time fields as constructed.
        if (text[at] != 'T' || text.size() < at + 6 || text[at + 3] != ':') return std::nullopt;
        d.hour = Digits(text, at + 1, 2), d.minute = Digits(text, at + 4, 2);
        at += 6;
        if (at < text.size() && text[at] == ':') {
            d.second = Digits(text, at + 1, 2);
            at += 3;
            if (at < text.size() && text[at] == '.') {
                ++at;
                while (at < text.size() && IsDigit(text[at])) ++at;
            }
        }
        // Any text left after the time must be a valid offset, or the whole date is rejected.
        if (at < text.size()) {
            d.offsetMinutes = ParseOffset(text.substr(at));
            if (!d.offsetMinutes) return std::nullopt;
        }
    }
    return d.Valid() ? std::optional(d) : std::nullopt;
}

}  // namespace detail
}  // namespace gfx::codec::meta
