/*
 * Lists the places beside or near the running scrpack where Windows programs are looked for, and
 * returns the first candidate that is a regular file.
 */
#include "engine_path.h"

#include <system_error>

#include "paths.h"

namespace scrpack {

std::vector<std::filesystem::path> EngineCandidates(const std::filesystem::path& folder) {
    // lexically_normal folds the .. parts, so build/native/bin/../../win64/bin/saver.exe becomes
    // build/win64/bin/saver.exe in what the user sees.
    return {folder / "saver.exe", (folder / ".." / ".." / "win64" / "bin" / "saver.exe").lexically_normal(),
            (folder / ".." / "windows" / "saver.exe").lexically_normal()};
}

std::optional<std::filesystem::path> FindDefaultEngine() {
    const std::filesystem::path self = ExecutablePath();
    if (self.empty()) return std::nullopt;
    for (const std::filesystem::path& candidate : EngineCandidates(self.parent_path())) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FindProgram(const char* fileName, std::string& looked) {
    // Reuses the engine's candidate folders and puts fileName in place of saver.exe in each; each
    // place is appended to looked before it is tested.
    for (std::filesystem::path candidate : EngineCandidates(ExecutablePath().parent_path())) {
        candidate.replace_filename(fileName);
        looked += "\n  " + PathToUtf8(candidate);
        std::error_code ec;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace scrpack
