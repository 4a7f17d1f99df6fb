// GET /api/manifest, POST /api/edit, POST /api/undo.
#include <nlohmann/json.hpp>

#include "http_reply.h"
#include "manifest_editor.h"
#include "manifest_edits.h"
#include "studio_state.h"

namespace studio {
namespace {

// The 409 answer carries the manifest as it now stands, so the page can catch up without another
// request.
void SendConflict(httplib::Response& res, StudioState& s, const std::string& message) {
    SendJson(res, {{"error", message}, {"manifest", s.Describe(s.session.Read())}}, 409);
}

// A missing or non-string "version" gives an empty string.
std::string VersionOfBody(const nlohmann::json& body) {
    return body.contains("version") && body["version"].is_string() ? body["version"].get<std::string>() : "";
}

}  // namespace

void AddManifestRoutes(httplib::Server& server, StudioState& s) {
    server.Get("/api/manifest", [&s](const httplib::Request&, httplib::Response& res) {
        SendJson(res, s.Describe(s.session.Read()));
    });

    server.Post("/api/edit", [&s](const httplib::Request& req, httplib::Response& res) {
        nlohmann::json body;
        if (!ReadJsonBody(req, res, body)) return;
        if (!body.contains("edits")) return SendError(res, 400, "\"edits\" is missing");
        // Gives the edits the manifest's path and the access scope for checking any paths they
        // name.
        const EditContext context{s.options.manifest, &s.scope};
        try {
            // The session calls the function with the stored text and keeps what it returns. A
            // ManifestConflict raised during the edit is answered with 409 and the current
            // manifest.
            const ManifestState next = s.session.Edit(VersionOfBody(body), [&](const std::string& text) {
                return ApplyEdits(text, body["edits"], context);
            });
            // Describe also refreshes the item list and the scope's roots for the other routes.
            SendJson(res, s.Describe(next));
        } catch (const ManifestConflict& e) {
            SendConflict(res, s, e.what());
        } catch (const ManifestRefused& e) {
            SendError(res, 422, e.what(), e.key());
        } catch (const BadEdit& e) {
            SendError(res, 400, e.what());
        } catch (const PathRefused& e) {
            SendError(res, 403, e.what());
        } catch (const EditError& e) {
            SendError(res, 422, e.what(), e.key());
        } catch (const std::exception& e) {
            // The manifest could not be written (a full disk, no write access).
            SendError(res, 500, e.what());
        }
    });

    server.Post("/api/undo", [&s](const httplib::Request& req, httplib::Response& res) {
        nlohmann::json body;
        if (!ReadJsonBody(req, res, body)) return;
        try {
            SendJson(res, s.Describe(s.session.Undo(VersionOfBody(body))));
        } catch (const ManifestConflict& e) {
            SendConflict(res, s, e.what());
        } catch (const std::out_of_range& e) {
            SendError(res, 400, e.what());
        } catch (const std::exception& e) {
            SendError(res, 500, e.what());
        }
    });
}

}  // namespace studio
