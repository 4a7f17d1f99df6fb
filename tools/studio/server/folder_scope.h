#pragma once
// Which files the studio may read and which folders its picker may list. Reading stays inside the
// chosen folders (the manifest's, those of the files it names, those the user added through the
// picker); listing may go anywhere below the places a picker starts from (the home folder, on
// Windows also the drives) but never opens a file there. Every path is made absolute and
// canonical (links resolved, ".." gone) before it is compared, so no spelling leads outside.
// Safe to use from several request threads.

#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace studio {

class FolderScope {
public:
    // `places`: where the picker may list (each with everything below it).
    explicit FolderScope(std::vector<std::filesystem::path> places);

    // Adds a folder whose files may be read; a folder that does not exist is not added.
    void AddRoot(const std::filesystem::path& folder);
    // Replaces the roots that come from the manifest (its folder, the folders of its files); the
    // folders added through the picker stay.
    void SetManifestRoots(const std::vector<std::filesystem::path>& folders);

    // The canonical path of an existing file inside a root, or nothing.
    std::optional<std::filesystem::path> Readable(const std::filesystem::path& file) const;
    // The canonical path of an existing folder the picker may list, or nothing.
    std::optional<std::filesystem::path> Listable(const std::filesystem::path& folder) const;

    std::vector<std::filesystem::path> roots() const;
    const std::vector<std::filesystem::path>& places() const { return places_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::filesystem::path> places_;
    std::vector<std::filesystem::path> added_;
    std::vector<std::filesystem::path> fromManifest_;
};

// Whether `path` is `folder` or lies below it; both canonical. Letter case counts on every system
// but Windows.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder);

// The canonical form of an existing path, or nothing.
std::optional<std::filesystem::path> Canonical(const std::filesystem::path& path);

}  // namespace studio
