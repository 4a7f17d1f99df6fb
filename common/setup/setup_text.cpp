/*
 * Small, pure text helpers for the readme, the messages and the progress figure.
 */
#include "common/setup/setup_text.h"

namespace setup {

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // A CR followed by an LF is a single break: "a\r\nb\n" gives "a" and "b", while "a\n\nb"
        // keeps the empty line between them.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::string FormatWithTitle(std::string_view text, std::string_view value) {
    std::string out(text);
    if (const size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, value);
    return out;
}

std::string_view UninstallResultText(bool removedSomething) {
    return removedSomething ? "%s has been successfully removed from your computer."
                            : "%s was not found on this computer. Nothing was removed.";
}

int ProgressPercent(uint64_t position, uint64_t total) {
    if (total == 0) return 0;
    const uint64_t scaled = position * 100;
    uint64_t q = scaled / total;
    const uint64_t r = scaled % total;
    // Halves go to the even neighbour: 1 of 8 gives 12.5, which stays 12, while 3 of 8 gives 37.5,
    // which becomes 38.
    if (r * 2 > total || (r * 2 == total && q % 2 == 1)) ++q;
    return int(q);
}

}  // namespace setup
