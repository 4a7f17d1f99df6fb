/*
 * Parses a key=value translation table and looks up English strings in it. ForEachLine splits the
 * text into lines, and Parse keeps the wanted section's entries in two parallel vectors in file
 * order. Translate searches those vectors linearly, switching line breaks to and from "#13" around
 * the lookup.
 */
#include "language.h"


namespace common {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kLineBreakCode = "#13";

// Splits at CR, LF and CR LF (one break); a NUL byte ends the text. Lines are kept as they stand.
template <typename Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) text = text.substr(0, nul);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            fn(text.substr(start));
            return;
        }
        fn(text.substr(start, end - start));
        // A CR directly followed by LF is one break: "a\r\n\nb" gives "a", "", "b", and a final
        // break adds no empty line.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

}  // namespace

std::string ReplaceAll(std::string_view text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    // Each search resumes after the match just replaced, so hits never overlap: "aaa" with "aa"
    // replaced by "b" gives "ba".
    for (size_t hit; (hit = text.find(pattern, pos)) != std::string_view::npos; pos = hit + pattern.size()) {
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
    }
    out.append(text.substr(pos));
    return out;
}

LanguageTable LanguageTable::Parse(std::string_view text, std::string_view section) {
    LanguageTable table;
    std::string_view current;  // entries before the first section line belong to the empty section
    ForEachLine(text, [&](std::string_view line) {
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            // A line without '=' names the section, taken whole as written.
            current = line;
        } else if (section.empty() || section == current) {
            table.keys_.emplace_back(line.substr(0, eq));
            table.values_.emplace_back(line.substr(eq + 1));
        }
    });
    return table;
}

std::string LanguageTable::Translate(std::string_view english) const {
    // Keys keep "#13" for line breaks, so the English text is encoded the same way before
    // comparing.
    const std::string probe = ReplaceAll(english, kLineBreak, kLineBreakCode);
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == probe) return ReplaceAll(values_[i], kLineBreakCode, kLineBreak);
    }
    return std::string(english);
}

}  // namespace common
