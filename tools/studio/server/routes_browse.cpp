// GET /api/browse: the folder picker's listing. It lists names only; no file is opened.
#include <algorithm>

#include "http_reply.h"
#include "studio_state.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/manifest/item_order.h"
#include "tools/scrpack/manifest/media_kinds.h"

namespace studio {

// Registers the listing route. The handler captures `s` by reference, so the state has to outlive
// the server.
void AddBrowseRoutes(httplib::Server& server, StudioState& s) {
    server.Get("/api/browse", [&s](const httplib::Request& req, httplib::Response& res) {
        const std::string asked = req.get_param_value("path");
        // With no `path` (or an empty one) the manifest's own folder is listed; otherwise the
        // UTF-8 text is turned into a path.
        const std::filesystem::path wanted = asked.empty() ? s.options.manifest.parent_path() : scrpack::PathFromUtf8(asked);
        // The scope decides what may be listed. Everything below uses the path it returns, not the
        // raw request text, and a refusal answers 403 with the text as it was asked.
        const auto folder = s.scope.Listable(wanted);
        if (!folder) return SendError(res, 403, asked + " is not a folder the studio may list");

        nlohmann::json folders = nlohmann::json::array();
        nlohmann::json files = nlohmann::json::array();
        std::vector<std::filesystem::directory_entry> found;
        std::error_code ec;
        // Entries are collected first so they can be sorted. With skip_permission_denied, a folder
        // that cannot be opened for lack of permission yields no entries instead of an error.
        for (const auto& entry : std::filesystem::directory_iterator(*folder, std::filesystem::directory_options::skip_permission_denied, ec)) {
            found.push_back(entry);
        }
        // Any other failure to open or read the folder answers 403 with the system's message.
        if (ec) return SendError(res, 403, "cannot list " + scrpack::PathToUtf8(*folder) + ": " + ec.message());
        // Names are sorted in natural order, so for example "img2" comes before "img10".
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return scrpack::NaturalLess(scrpack::PathToUtf8(a.path().filename()), scrpack::PathToUtf8(b.path().filename()));
        });
        for (const auto& entry : found) {
            const std::string name = scrpack::PathToUtf8(entry.path().filename());
            // Names starting with a dot are hidden, and so are entries whose name comes out empty.
            if (name.empty() || name[0] == '.') continue;
            // Errors on a single entry are swallowed. An entry whose type cannot be read is
            // neither a folder nor a file and is skipped. A size that cannot be read comes out as
            // the all-ones value file_size returns on error.
            std::error_code statError;
            if (entry.is_directory(statError)) {
                folders.push_back({{"name", name}, {"path", scrpack::PathToUtf8(entry.path())}});
            } else if (entry.is_regular_file(statError)) {
                const std::string kind = KindName(entry.path());
                files.push_back({{"name", name},
                                 {"path", scrpack::PathToUtf8(entry.path())},
                                 {"kind", kind},
                                 {"size", entry.file_size(statError)},
                                 {"item", scrpack::IsItemKind(scrpack::MediaInfoOfPath(entry.path()).kind)}});
            }
        }
        nlohmann::json places = nlohmann::json::array();
        // A place whose file name is empty, such as a drive or file system root, is named by its
        // whole path. Roots are listed after the places.
        for (const auto& p : s.scope.places()) places.push_back({{"name", scrpack::PathToUtf8(p.filename().empty() ? p : p.filename())}, {"path", scrpack::PathToUtf8(p)}});
        for (const auto& p : s.scope.roots()) places.push_back({{"name", scrpack::PathToUtf8(p.filename())}, {"path", scrpack::PathToUtf8(p)}});
        const std::filesystem::path parent = folder->parent_path();
        nlohmann::json parentJson = nullptr;
        // A root's parent_path is the root itself, so this comparison stops the climb at the top.
        // A parent is offered only when it is listable too; otherwise "parent" is null.
        if (parent != *folder && s.scope.Listable(parent)) parentJson = scrpack::PathToUtf8(parent);
        SendJson(res, {{"path", scrpack::PathToUtf8(*folder)}, {"parent", parentJson}, {"places", places}, {"folders", folders}, {"files", files}});
    });
}

}  // namespace studio
