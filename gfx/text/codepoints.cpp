/*
 * Turns caption bytes into code points, and code points into UTF-16. DecodeText walks the bytes
 * once. ASCII is copied as it is. A byte at or above 0x80 starts a UTF-8 sequence when DecodeOne
 * accepts one there; otherwise that single byte is read through the Windows-1252 table, so mixed
 * or broken input never fails and no byte is dropped.
 */
#include "gfx/text/codepoints.h"

#include <array>
#include <cstdint>

namespace text {
namespace {

// 0x80..0x9F of Windows-1252; the five undefined positions map to themselves.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Only 0x80..0x9F differ from Latin-1; every other byte value is already its own code point.
char32_t FromCp1252(uint8_t b) { return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t(b); }

// Length of a well-formed UTF-8 sequence at the start of `s` and its value; 0 when it is not one
// (overlong forms, surrogates and values above U+10FFFF included).
size_t DecodeOne(std::string_view s, char32_t& out) {
    const auto b0 = uint8_t(s[0]);
    size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    // C0 and C1 could only start overlong two-byte forms and F5 and above only values past
    // U+10FFFF, so they fall to the final branch. Example: C3 A9 gives cp 3, then (3 << 6) | 0x29
    // = 0xE9, length 2.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is not one.
    if (s.size() < len) return 0;
    for (size_t i = 1; i < len; ++i) {
        const auto b = uint8_t(s[i]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong longer forms are caught here, e.g. E0 80 80 decodes to 0, below its min 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    out = cp;
    return len;
}

}  // namespace

std::u32string DecodeText(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const auto b0 = uint8_t(bytes[0]);
        char32_t cp = 0;
        size_t len = b0 < 0x80 ? 0 : DecodeOne(bytes, cp);
        if (len == 0) {
            cp = FromCp1252(b0);
            // Only one byte is consumed, so the bytes after it are tried afresh as UTF-8.
            len = 1;
        }
        out.push_back(cp);
        bytes.remove_prefix(len);
    }
    return out;
}

std::u16string ToUtf16(std::u32string_view chars) {
    std::u16string out;
    out.reserve(chars.size());
    for (char32_t c : chars) {
        // Example: U+1F600 less 0x10000 is 0xF600; its top ten bits 0x3D give D83D and its low ten
        // bits 0x200 give DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

}  // namespace text
