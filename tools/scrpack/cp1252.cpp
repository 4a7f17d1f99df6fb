/*
 * Converts text between UTF-8 and Windows-1252 one character at a time. Bytes below 0x80 and from
 * 0xA0 to 0xFF equal their code points. Only 0x80 to 0x9F go through kHigh, which is searched
 * linearly when encoding and indexed when decoding. Utf8ToCp1252 stops at the first malformed
 * sequence or unstorable character and reports it through `bad`. WithCrLf works on bytes and is
 * independent of both.
 */
#include "cp1252.h"

#include <array>
#include <cstdint>

namespace scrpack {

namespace {

// Code points of 0x80 .. 0x9F; the five unassigned bytes map to the C1 control of the same value,
// as Windows converts them.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A code point found at index i becomes byte 0x80 + i, so the table's first entry becomes 0x80.
// Code points neither in the direct ranges nor in the table cannot be stored.
std::optional<char> ToByte(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return char(cp);
    for (size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp) return char(0x80 + i);
    }
    return std::nullopt;
}

// Decodes one UTF-8 sequence at `at`; nullopt for a malformed, overlong or surrogate one.
std::optional<char32_t> Decode(std::string_view s, size_t& at) {
    const auto b0 = uint8_t(s[at]);
    size_t extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    // The extra continuation bytes must all lie before the end. A three-byte lead with only two
    // bytes left in the text fails here instead of reading past it.
    if (s.size() - at <= extra) return std::nullopt;
    for (size_t i = 1; i <= extra; ++i) {
        const auto b = uint8_t(s[at + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum per length rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so
    // it is refused.
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    at += extra + 1;
    return cp;
}

// Writes at most three bytes. Its inputs are single bytes or kHigh entries, and all of them are
// below 0x10000.
void Encode(char32_t cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

std::optional<std::string> Utf8ToCp1252(std::string_view utf8, long* bad) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> cp = Decode(utf8, at);
        if (!cp) {
            // -1 cannot be a code point, so callers can tell malformed UTF-8 from an unstorable
            // character.
            if (bad) *bad = -1;
            return std::nullopt;
        }
        const std::optional<char> byte = ToByte(*cp);
        if (!byte) {
            if (bad) *bad = long(*cp);
            return std::nullopt;
        }
        out.push_back(*byte);
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (const char c : cp1252) {
        const auto b = uint8_t(c);
        // Only 0x80 to 0x9F differ from their code points; every other byte is its own code point.
        Encode(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b), out);
    }
    return out;
}

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An LF gets a CR only when none precedes it: "a\r\nb\nc" becomes "a\r\nb\r\nc".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace scrpack
