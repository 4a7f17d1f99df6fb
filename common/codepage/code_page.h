#pragma once
// Package texts are 8-bit characters of a Windows single-byte code page: the saver reads them
// with the system's ANSI code page, the builder writes them in Windows-1252 unless told another.
// Manifests and terminals speak UTF-8.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

inline constexpr int kWindows1252 = 1252;

class CodePage {
public:
    using HighHalf = std::array<char32_t, 128>;  // the characters of bytes 0x80 .. 0xFF

    // The single-byte pages this module knows (Central European, Cyrillic, Western, Greek,
    // Turkish, Baltic); nullopt for any other number.
    static std::optional<CodePage> Find(int number);
    static CodePage Windows1252();
    static std::vector<int> KnownNumbers();
    static std::string KnownNumbersText();  // "1250, 1251, ..." for messages

    int number() const { return number_; }

    char32_t Decode(unsigned char byte) const { return byte < 0x80 ? char32_t(byte) : (*high_)[byte - 0x80]; }
    std::u32string Decode(std::string_view bytes) const;
    std::optional<char> Encode(char32_t c) const;

    // nullopt when `utf8` is not valid UTF-8 or holds a character this page cannot store; `bad`
    // (when given) receives that character's code point, or -1 for invalid UTF-8.
    std::optional<std::string> FromUtf8(std::string_view utf8, long* bad = nullptr) const;
    std::string ToUtf8(std::string_view bytes) const;

private:
    CodePage(int number, const HighHalf* high) : number_(number), high_(high) {}

    int number_;
    const HighHalf* high_;
};

// Well-formed UTF-8 only (no overlong forms, surrogates or values above U+10FFFF): decodes one
// character at `at` and moves past it; nullopt leaves `at` alone.
std::optional<char32_t> DecodeUtf8(std::string_view s, size_t& at);
void AppendUtf8(char32_t c, std::string& out);

// UTF-16 for the Windows text functions.
std::u16string ToUtf16(std::u32string_view chars);

// Lone LF line breaks become CR LF, the break the saver's text drawing expects.
std::string WithCrLf(std::string_view text);

}  // namespace common
