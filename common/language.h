#pragma once
// Run-time translation of the user interface: a key=value table whose key is the English text.
//
// The text is ANSI bytes, one entry or section line per line; "#13" inside a key or value stands
// for a CR LF line break. The first entry of a key wins.

#include <string>
#include <string_view>
#include <vector>

namespace common {

// Replaces every occurrence of `pattern`, case-sensitively, left to right, never rescanning
// inserted text. An empty pattern changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement);

class LanguageTable {
public:
    // Takes the entries of `section` (exact, case-sensitive); an empty section name takes all.
    static LanguageTable Parse(std::string_view text, std::string_view section);

    // The translation, or `english` itself when the table has no entry for it.
    std::string Translate(std::string_view english) const;

    size_t size() const { return keys_.size(); }

private:
    std::vector<std::string> keys_;    // "#13" kept as written
    std::vector<std::string> values_;
};

}  // namespace common
