/*
 * Reads IPTC IIM datasets into out.iptc: title, caption, keywords, and the creation date and time.
 * ReadPhotoshopResources walks a list of 8BIM resources and hands resource 0x0404 to ReadIptc.
 * ReadIptc walks the datasets and keeps only those of record 2.
 */
#include <cstring>

#include "gfx/codec/meta/meta_blocks.h"

namespace gfx::codec::meta::detail {

namespace {

constexpr uint8_t kApplicationRecord = 2;
constexpr uint8_t kObjectName = 5;
constexpr uint8_t kKeywords = 25;
constexpr uint8_t kDateCreated = 55;
constexpr uint8_t kTimeCreated = 60;
constexpr uint8_t kCaption = 120;
constexpr uint16_t kIptcResource = 0x0404;

// Returns -1 on any non-digit byte, and a -1 year, hour, minute or second then fails
// DateTime::Valid.
int Number(std::span<const uint8_t> digits) {
    int value = 0;
    for (const uint8_t d : digits) {
        if (d < '0' || d > '9') return -1;
        value = value * 10 + (d - '0');
    }
    return value;
}

// "CCYYMMDD" and "HHMMSS+HHMM" (the time may be missing).
std::optional<DateTime> IptcDate(std::span<const uint8_t> date, std::span<const uint8_t> time) {
    // Example: date "20230501" with time "102030+0200" gives 2023-05-01 10:20:30 at +120 minutes.
    // A time shorter than six bytes leaves the time fields as constructed.
    if (date.size() != 8) return std::nullopt;
    DateTime d;
    d.year = Number(date.first(4)), d.month = Number(date.subspan(4, 2)), d.day = Number(date.subspan(6, 2));
    if (time.size() >= 6) {
        d.hour = Number(time.first(2)), d.minute = Number(time.subspan(2, 2)), d.second = Number(time.subspan(4, 2));
        if (time.size() == 11 && (time[6] == '+' || time[6] == '-')) {
            const int hours = Number(time.subspan(7, 2)), minutes = Number(time.subspan(9, 2));
            if (hours >= 0 && minutes >= 0) d.offsetMinutes = (time[6] == '-' ? -1 : 1) * (hours * 60 + minutes);
        }
    }
    return d.Valid() ? std::optional(d) : std::nullopt;
}

}  // namespace

void ReadIptc(std::span<const uint8_t> iim, Findings& out) {
    BlockFacts facts;
    std::span<const uint8_t> date, time;
    size_t at = 0;
    // Each dataset is 0x1C, a record number, a dataset number and a 2-byte big-endian length; the
    // walk stops at the first byte that is not 0x1C.
    while (at + 5 <= iim.size() && iim[at] == 0x1C) {
        const uint8_t record = iim[at + 1], dataset = iim[at + 2];
        const size_t length = size_t(iim[at + 3]) << 8 | iim[at + 4];
        if (length & 0x8000) break;  // the extended form is for binary objects, past what we read
        at += 5;
        // at + 5 <= size held before the add, so iim.size() - at cannot underflow here.
        if (length > iim.size() - at) break;
        const std::span<const uint8_t> value = iim.subspan(at, length);
        at += length;
        if (record != kApplicationRecord) continue;
        switch (dataset) {
            // A repeated title or caption keeps the last one, while each keyword dataset adds a
            // word.
            case kObjectName: facts.title = TextFromBytes(value); break;
            case kCaption: facts.description = TextFromBytes(value); break;
            case kKeywords:
                if (std::string word = TextFromBytes(value); !word.empty()) facts.keywords.push_back(std::move(word));
                break;
            case kDateCreated: date = value; break;
            case kTimeCreated: time = value; break;
            default: break;
        }
    }
    facts.taken = IptcDate(date, time);
    // out.iptc is replaced only when this block yielded something, so an empty IPTC block does not
    // wipe one read earlier.
    if (facts.taken || !facts.title.empty() || !facts.description.empty() || !facts.keywords.empty()) out.iptc = facts;
}

void ReadPhotoshopResources(std::span<const uint8_t> resources, Findings& out) {
    size_t at = 0;
    while (at + 12 <= resources.size() && std::memcmp(resources.data() + at, "8BIM", 4) == 0) {
        const uint16_t id = uint16_t(resources[at + 4] << 8 | resources[at + 5]);
        // A Pascal name, padded so that it and its length byte take an even number of bytes.
        const size_t nameBytes = (size_t(resources[at + 6]) + 2) & ~size_t(1);
        at += 6 + nameBytes;
        if (at + 4 > resources.size()) return;
        const size_t size = Be32(resources, at);
        at += 4;
        if (size > resources.size() - at) return;
        if (id == kIptcResource) ReadIptc(resources.subspan(at, size), out);
        // Resource data is padded to an even length; overshooting the end just ends the loop
        // through its condition.
        at += size + (size & 1);
    }
}

}  // namespace gfx::codec::meta::detail
