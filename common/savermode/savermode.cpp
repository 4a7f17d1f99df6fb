/*
 * Reads the screen-saver command line. The second character of the first argument picks the mode,
 * the second argument carries a window number for preview or password setup, and a program path
 * ending in .EXE overrides the mode letter. RunModeOf combines these into the run mode flags.
 */
#include "common/savermode/savermode.h"

#include <cctype>
#include <charconv>

namespace savermode {

namespace {

// The cast to unsigned char keeps std::toupper defined for bytes above 127.
char Upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

std::string ModeLetter(const std::vector<std::string>& args) {
    // "/p" and "-p" both give "P". An argument shorter than two characters gives an empty letter.
    if (args.empty() || args[0].size() < 2) return {};
    return std::string(1, Upper(args[0][1]));
}

Mode ModeFor(std::string_view letter) {
    if (letter == "P") return Mode::Preview;
    if (letter == "S") return Mode::MainSaver;
    if (letter == "A") return Mode::PasswordSet;
    // Every other letter, including an empty one, falls back to the configuration box.
    return Mode::ConfigBox;
}

std::optional<int32_t> ParseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The whole text must be a base-10 int32. "+12" gives 12, "12x" gives nullopt, and values out
    // of int32 range give nullopt.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int32_t> PreviewParent(const std::vector<std::string>& args) {
    if (args.size() < 2) return std::nullopt;
    std::optional<int32_t> handle = ParseInteger(args[1]);
    // A value of -1 counts as no parent, the same as a missing or unparsable argument.
    if (!handle || *handle == -1) return std::nullopt;
    return handle;
}

int32_t PasswordOwner(const std::vector<std::string>& args) {
    if (args.size() < 2) return 0;
    // A missing or unparsable owner becomes 0.
    return ParseInteger(args[1]).value_or(0);
}

bool IsStandaloneProgram(std::string_view programPath) {
    size_t slash = programPath.find_last_of("\\/");
    std::string_view name = slash == std::string_view::npos ? programPath : programPath.substr(slash + 1);
    // Only the last dot of the file name counts, compared in upper case: "saver.exe" passes,
    // "saver.scr" does not, and a dot in a folder name is ignored.
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return false;
    std::string ext;
    for (char c : name.substr(dot)) ext += Upper(c);
    return ext == ".EXE";
}

RunMode RunModeOf(const std::vector<std::string>& args, std::string_view programPath) {
    // A .EXE path returns its own flags whatever the arguments. Otherwise only Preview and
    // MainSaver get non-default flags, and ConfigBox and PasswordSet return the default RunMode.
    if (IsStandaloneProgram(programPath)) return {true, false, true};
    switch (ModeFor(ModeLetter(args))) {
        case Mode::Preview: return {true, true, false};
        case Mode::MainSaver: return {true, false, false};
        case Mode::ConfigBox:
        case Mode::PasswordSet: break;
    }
    return {};
}

}  // namespace savermode
