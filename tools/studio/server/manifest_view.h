#pragma once
// The manifest as the page sees it (`GET /api/manifest`): its text and version, the TOML as JSON,
// the [[item]]/[[items]] tables, the show's items in order with the table each comes from, the
// files patterns passed over, and the problem when it does not build.

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "manifest_session.h"

namespace studio {

// One show item, as the routes that take `item=K` need it.
struct ShowItem {
    std::filesystem::path path;
    int entry = -1;
    std::string kind;  // "picture", "photo", "gif", "video", "flash"
};

// Fills `out` with the view of `state`; `file` is the manifest (its folder resolves file names).
// Returns the show's items, also in `out["items"]`.
std::vector<ShowItem> DescribeManifest(const ManifestState& state, const std::filesystem::path& file, nlohmann::json& out);

// "picture", "photo", ...; "sound" for audio, "other" for the rest.
std::string KindName(const std::filesystem::path& file);

}  // namespace studio
