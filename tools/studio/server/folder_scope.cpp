/*
 * Keeps three lists of canonical folders (picker places, manifest roots and roots the user added)
 * and decides whether a path may be read or listed by canonicalising it and testing it part by
 * part against those lists. Every list is built through AddUnique, which skips folders that are
 * missing and folders already inside one on the list. places_ is fixed at construction. The other
 * two lists change under mutex_, and the queries take the same lock.
 */
#include "folder_scope.h"

#include <algorithm>

#include "path_part.h"

namespace studio {
namespace {

void AddUnique(std::vector<std::filesystem::path>& list, const std::filesystem::path& folder) {
    const auto canonical = Canonical(folder);
    if (!canonical || !std::filesystem::is_directory(*canonical)) return;
    // Only a folder not yet covered is added; an earlier entry lying inside the new one stays, so
    // adding /a after /a/b keeps both.
    if (std::none_of(list.begin(), list.end(), [&](const auto& p) { return IsInside(*canonical, p); }))
        list.push_back(*canonical);
}

}  // namespace

std::optional<std::filesystem::path> Canonical(const std::filesystem::path& path) {
    // The error_code overload is used, so a missing or inaccessible path yields nothing instead of
    // throwing.
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::canonical(path, ec);
    if (ec) return std::nullopt;
    return canonical;
}

bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    // Compares whole parts, with p advancing alongside f: /home/ann/x is inside /home/ann, but
    // /home/anna is not, since "anna" differs from "ann" as a part.
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // the empty last part of "C:\" or "/home/"
        if (p == path.end() || !SamePathPart(*p, *f)) return false;
    }
    return true;
}

FolderScope::FolderScope(std::vector<std::filesystem::path> places) {
    for (const auto& place : places) AddUnique(places_, place);
}

void FolderScope::AddRoot(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    AddUnique(added_, folder);
}

void FolderScope::SetManifestRoots(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::filesystem::path> roots;
    // The list is built outside the lock, because canonicalising touches the file system; only the
    // swap is locked.
    for (const auto& folder : folders) AddUnique(roots, folder);
    std::lock_guard lock(mutex_);
    fromManifest_ = std::move(roots);
}

std::optional<std::filesystem::path> FolderScope::Readable(const std::filesystem::path& file) const {
    const auto canonical = Canonical(file);
    std::error_code ec;
    if (!canonical || !std::filesystem::is_regular_file(*canonical, ec)) return std::nullopt;
    std::lock_guard lock(mutex_);
    // Reading never consults places_: a picker place lets a folder be listed, but the files in it
    // cannot be read.
    for (const auto* list : {&fromManifest_, &added_}) {
        for (const auto& root : *list) {
            if (IsInside(*canonical, root)) return canonical;
        }
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> FolderScope::Listable(const std::filesystem::path& folder) const {
    const auto canonical = Canonical(folder);
    std::error_code ec;
    if (!canonical || !std::filesystem::is_directory(*canonical, ec)) return std::nullopt;
    std::lock_guard lock(mutex_);
    for (const auto* list : {&places_, &fromManifest_, &added_}) {
        for (const auto& root : *list) {
            if (IsInside(*canonical, root)) return canonical;
        }
    }
    return std::nullopt;
}

// places_ is not part of the result.
std::vector<std::filesystem::path> FolderScope::roots() const {
    std::lock_guard lock(mutex_);
    std::vector<std::filesystem::path> all = fromManifest_;
    all.insert(all.end(), added_.begin(), added_.end());
    return all;
}

}  // namespace studio
