/*
 * Scans TOML text the way a lexer would, skipping comments and all four string forms, to find the
 * first byte above 0x7F that stands outside them. CheckTomlCharacters turns a hit into a
 * ManifestError naming the line. Only line breaks are counted, so the result is a line, not a
 * column.
 */
#include "toml_text.h"

#include <string>

#include "manifest.h"

namespace scrpack {

std::optional<size_t> FindBareNonAscii(std::string_view text) {
    size_t line = 1;
    size_t i = 0;
    const auto startsWith = [&](std::string_view s) { return text.substr(i, s.size()) == s; };
    // Moves past a string whose opening quote(s) `open` start at i; `escapes` for basic strings.
    const auto skipString = [&](std::string_view open, bool escapes) {
        // Only the triple-quoted forms may span lines, and their `open` is three characters long.
        const bool multiLine = open.size() == 3;
        i += open.size();
        while (i < text.size()) {
            const char c = text[i];
            // A backslash skips the byte after it, so an escaped quote never closes a basic
            // string; an escaped line break still counts as a line.
            if (escapes && c == '\\' && i + 1 < text.size()) {
                if (text[i + 1] == '\n') ++line;
                i += 2;
                continue;
            }
            if (c == '\n') {
                if (!multiLine) return;  // an unterminated one-line string: the parser reports it
                ++line;
            }
            // The closing delimiter is the same as the opening one, so "'''" ends only a literal
            // multi-line string.
            if (startsWith(open)) {
                i += open.size();
                return;
            }
            ++i;
        }
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
        } else if (startsWith("\"\"\"")) {
            // Triple quotes are tested before single ones, or """ would be read as an empty string
            // followed by an opening quote.
            skipString("\"\"\"", true);
        } else if (startsWith("'''")) {
            skipString("'''", false);
        } else if (c == '"') {
            skipString("\"", true);
        } else if (c == '\'') {
            skipString("'", false);
        } else if (static_cast<unsigned char>(c) > 0x7F) {
            return line;
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

void CheckTomlCharacters(std::string_view text, std::string_view sourceName) {
    if (const std::optional<size_t> line = FindBareNonAscii(text)) {
        throw ManifestError(std::string(sourceName) + ":" + std::to_string(*line) +
                            ": a character outside ASCII stands outside a string or comment (keys that "
                            "are not ASCII must be quoted)");
    }
}

}  // namespace scrpack
