#pragma once
// Manifest text is rewritten before the TOML library sees it: the library's whitespace test treats
// some non-ASCII characters (U+00A1..U+0499, U+FB26..U+FEFE) as impossible, which is undefined
// behaviour in a release build, and it runs that test wherever it looks for whitespace, inside
// strings too. So the library gets ASCII only, with the same meaning: characters in strings
// become \u escapes (a literal string holding such characters becomes the equivalent basic
// string), characters in comments become '?', and a non-ASCII character anywhere else, which TOML
// does not allow, is refused. Line breaks stay where they are, so lines in messages still match.

#include <string>
#include <string_view>

namespace scrpack {

// Throws ManifestError "<source>:<line>: ..." for a non-ASCII character outside strings and
// comments, invalid UTF-8, or an escape of a non-ASCII character.
std::string AsciiTomlText(std::string_view text, std::string_view sourceName);

// A TOML basic string holding `text` (UTF-8): quotes, backslashes and control characters escaped,
// as TOML allows none of them raw. Everything that writes manifest text quotes through this.
std::string TomlString(std::string_view text);

}  // namespace scrpack
