/*
 * Expands one manifest file pattern into files on disk. ExpandPattern cuts any root off the
 * pattern, splits the rest into segments, folds leading plain folders into the starting folder,
 * and hands the remaining segments to a Walker. The Walker goes down one segment per folder level
 * and fills a shared PatternFiles: matching regular files go to files, and each named but unusable
 * entry gets a line in skipped. The file list is sorted and its duplicates removed only after the
 * walk.
 */
#include "file_patterns.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "tools/scrpack/common/paths.h"

namespace scrpack {

namespace {

char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool HasWildcard(std::string_view segment) { return segment.find_first_of("*?") != std::string_view::npos; }

bool IsHidden(std::string_view name) { return !name.empty() && name.front() == '.'; }

// Both separators split, and empty segments are dropped, so "a//b/" gives {"a", "b"} and a leading
// separator leaves no empty first segment.
std::vector<std::string> Segments(std::string_view pattern) {
    std::vector<std::string> out;
    std::string current;
    for (const char c : pattern) {
        if (c == '/' || c == '\\') {
            if (!current.empty()) out.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) out.push_back(std::move(current));
    return out;
}

class Walker {
public:
    Walker(std::filesystem::path base, std::vector<std::string> segments, PatternFiles& out)
        : base_(std::move(base)), segments_(std::move(segments)), out_(out) {}

    // Matches segment i inside folder and recurses for the rest; a file is only ever taken at the
    // last segment. A "**" first tries matching no folder at all, then enters every visible,
    // unlinked subfolder with the same i, so one "**" covers any depth.
    void Walk(const std::filesystem::path& folder, size_t i) {
        if (i >= segments_.size()) return;
        const std::string& segment = segments_[i];
        const bool last = i + 1 == segments_.size();
        if (segment == "**") {
            Walk(folder, i + 1);
            ForEachEntry(folder, [&](const std::filesystem::directory_entry& e, const std::string& name) {
                std::error_code ec;
                // Linked folders are not followed by "**": a link to a parent would never end.
                if (IsHidden(name) || e.is_symlink(ec) || !e.is_directory(ec)) return;
                Walk(e.path(), i);
            });
            return;
        }
        if (!HasWildcard(segment)) {
            const std::filesystem::path p = folder / PathFromUtf8(segment);
            std::error_code ec;
            if (last) {
                if (std::filesystem::exists(p, ec)) Take(p, std::filesystem::status(p, ec));
            } else if (std::filesystem::is_directory(p, ec)) {
                Walk(p, i + 1);
            }
            return;
        }
        // A wildcard segment that itself starts with a dot lets hidden names through, so ".*"
        // finds ".cache.jpg".
        const bool dotted = IsHidden(segment);
        ForEachEntry(folder, [&](const std::filesystem::directory_entry& e, const std::string& name) {
            if (!MatchName(segment, name)) return;
            std::error_code ec;
            // Hidden names the segment does not admit are reported only where they would have been
            // a result; hidden folders on the way are passed over silently.
            if (IsHidden(name) && !dotted) {
                if (last && !e.is_directory(ec)) Skip(e.path(), "hidden");
                return;
            }
            if (last) {
                Take(e.path(), e.status(ec));
            } else if (e.is_directory(ec)) {
                Walk(e.path(), i + 1);
            }
        });
    }

private:
    template <class Fn>
    void ForEachEntry(const std::filesystem::path& folder, Fn fn) {
        std::error_code ec;
        // A folder that cannot be opened is reported only if it exists, so a starting folder that
        // is missing yields no files and no skipped line.
        std::filesystem::directory_iterator it(folder, ec), end;
        if (ec) {
            if (std::filesystem::exists(folder)) Skip(folder, "cannot be listed: " + ec.message());
            return;
        }
        for (; it != end; it.increment(ec)) {
            if (ec) {
                Skip(folder, "cannot be listed: " + ec.message());
                return;
            }
            fn(*it, PathToUtf8(it->path().filename()));
        }
    }

    void Take(const std::filesystem::path& p, const std::filesystem::file_status& status) {
        if (std::filesystem::is_regular_file(status)) {
            out_.files.push_back(p);
        } else if (std::filesystem::is_directory(status)) {
            Skip(p, "a folder");
        } else {
            Skip(p, "not a regular file");
        }
    }

    // lexically_relative gives an empty path when p cannot be expressed below base, as on another
    // drive, and then the full path is shown.
    void Skip(const std::filesystem::path& p, const std::string& why) {
        std::filesystem::path shown = p.lexically_relative(base_);
        if (shown.empty()) shown = p;
        out_.skipped.push_back(PathToUtf8(shown.generic_u8string()) + ": " + why);
    }

    std::filesystem::path base_;
    std::vector<std::string> segments_;
    PatternFiles& out_;
};

}  // namespace

// Case is folded byte by byte. Example: "a*c" against "abcc": 'a' matches, '*' sets star and
// resume 1, 'c' fails on 'b' so n restarts at 2 and 'c' matches, then the last 'c' finds the
// pattern spent, backtracks to n 3, matches, and p ends at the pattern's size.
bool MatchName(std::string_view pattern, std::string_view name) {
    // Greedy match with one backtrack point: the last '*' seen.
    size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p, ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

PatternFiles ExpandPattern(const std::filesystem::path& base, std::string_view pattern) {
    PatternFiles out;
    std::filesystem::path root = base;
    std::string_view rest = pattern;
    // An absolute pattern starts at its own root ("/", "C:/").
    const std::filesystem::path asPath = PathFromUtf8(pattern);
    if (asPath.has_root_path()) {
        root = asPath.root_path();
        rest.remove_prefix(std::min(rest.size(), PathToUtf8(asPath.root_path()).size()));
    }
    std::vector<std::string> segments = Segments(rest);
    // Leading plain folders are walked into directly.
    size_t first = 0;
    while (first + 1 < segments.size() && !HasWildcard(segments[first]) && segments[first] != "**") {
        root /= PathFromUtf8(segments[first++]);
    }
    segments.erase(segments.begin(), segments.begin() + std::ptrdiff_t(first));
    Walker(base, std::move(segments), out).Walk(root, 0);
    std::sort(out.files.begin(), out.files.end());
    out.files.erase(std::unique(out.files.begin(), out.files.end()), out.files.end());
    return out;
}

}  // namespace scrpack
