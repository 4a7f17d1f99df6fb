/*
 * Converts between a code page's single bytes and Unicode. Bytes below 0x80 stand for themselves,
 * and higher bytes go through the page's 128-entry table. FromUtf8 and ToUtf8 chain the UTF-8
 * helpers below with that per-byte mapping.
 */
#include "common/codepage/code_page.h"

#include <cstdint>

namespace common {

// One code point per byte, so the reserve is exact; the cast selects the single-byte overload.
std::u32string CodePage::Decode(std::string_view bytes) const {
    std::u32string out;
    out.reserve(bytes.size());
    for (const char c : bytes) out.push_back(Decode(static_cast<unsigned char>(c)));
    return out;
}

// Slot i of the table is byte 0x80 + i, so a character found in slot 0x20 encodes as 0xA0; the
// first matching slot wins.
std::optional<char> CodePage::Encode(char32_t c) const {
    if (c < 0x80) return char(c);
    for (size_t i = 0; i < high_->size(); ++i)
        if ((*high_)[i] == c) return char(0x80 + i);
    return std::nullopt;
}

// Stops at the first problem, so a partial string is never returned; only a successful DecodeUtf8
// moves `at`.
std::optional<std::string> CodePage::FromUtf8(std::string_view utf8, long* bad) const {
    std::string out;
    out.reserve(utf8.size());
    for (size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = DecodeUtf8(utf8, at);
        if (!c) {
            if (bad) *bad = -1;
            return std::nullopt;
        }
        const std::optional<char> byte = Encode(*c);
        if (!byte) {
            if (bad) *bad = long(*c);
            return std::nullopt;
        }
        out.push_back(*byte);
    }
    return out;
}

std::string CodePage::ToUtf8(std::string_view bytes) const {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) AppendUtf8(Decode(static_cast<unsigned char>(c)), out);
    return out;
}

// The lead byte gives the continuation count and payload bits; 0xC3 0xA9 gives extra 1, c 0x03,
// then (0x03 << 6) | 0x29 = 0xE9.
std::optional<char32_t> DecodeUtf8(std::string_view s, size_t& at) {
    const auto b0 = uint8_t(s[at]);
    size_t extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        c = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        return std::nullopt;
    }
    // The lead byte plus `extra` bytes must remain.
    if (s.size() - at <= extra) return std::nullopt;
    for (size_t i = 1; i <= extra; ++i) {
        const auto b = uint8_t(s[at + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    // The smallest value for each length, so an overlong 0xC0 0x80 (value 0, extra 1) is refused.
    constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    at += extra + 1;
    return c;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// U+1F600 less 0x10000 is 0xF600, giving 0xD83D and 0xDE00.
std::u16string ToUtf16(std::u32string_view chars) {
    std::u16string out;
    out.reserve(chars.size());
    for (char32_t c : chars) {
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

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An LF already after CR is left alone, so a second pass adds nothing.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out.push_back('\r');
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace common
