#pragma once
// Readme text and the copy's progress figure.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// Lines split at CR, LF or CR LF; a break at the very end opens no further line.
std::vector<std::string> SplitLines(std::string_view text);

// The readme file's bytes: every line followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// A translated message with its "%s" (the first one) replaced by `value`. Only that one place is
// filled: a translation's other "%" signs stay as written, and the value is never read as a format.
std::string FormatWithTitle(std::string_view text, std::string_view value);

// The English text (a translation key, "%s" for the title) the uninstaller's cleanup copy shows:
// the success message only when the uninstaller removed something, otherwise that the saver was
// not found, so that a second uninstall does not claim a removal.
std::string_view UninstallResultText(bool removedSomething);

// 100 x position / total, rounded to the nearest integer (halves to even); 0 for an empty total.
int ProgressPercent(uint64_t position, uint64_t total);

}  // namespace setup
