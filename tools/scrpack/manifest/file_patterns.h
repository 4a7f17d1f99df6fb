#pragma once
// File name patterns of the manifest's [[items]] tables: "photos/**/*.jpg", "holiday/*.png".
//
// Segments are separated by '/' (a '\' counts as one too). In a segment, '*' matches any run of
// characters and '?' one character, without letter case, on every system, so "*.jpg" also finds
// the "IMG_0001.JPG" of a camera. A segment "**" matches any number of folders, none included.
// Relative patterns start at the manifest's folder. Names starting with a dot (hidden files and
// folders) match only a segment that starts with a dot itself.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace scrpack {

// One segment against one name.
bool MatchName(std::string_view pattern, std::string_view name);

struct PatternFiles {
    std::vector<std::filesystem::path> files;  // regular files that match, sorted by path
    std::vector<std::string> skipped;          // "photos/.cache.jpg: hidden", ... one line each
};

// Every file the pattern names under `base`.
PatternFiles ExpandPattern(const std::filesystem::path& base, std::string_view pattern);

}  // namespace scrpack
