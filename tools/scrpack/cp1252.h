#pragma once
// Package texts are 8-bit Windows-1252 characters (what the saver shows through the ANSI system
// calls of a Western Windows); manifests and terminals speak UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace scrpack {

// nullopt when the text is not valid UTF-8 or holds a character Windows-1252 cannot store;
// `bad` (when given) receives that character's code point, or -1 for invalid UTF-8.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8, long* bad = nullptr);

std::string Cp1252ToUtf8(std::string_view cp1252);

// Lone LF line breaks become CR LF, the break the saver's text drawing expects.
std::string WithCrLf(std::string_view text);

}  // namespace scrpack
