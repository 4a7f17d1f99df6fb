#pragma once
// What the studio's routes share: the options, the access rules, the manifest, the folders that may
// be read and the pages that are open. Route files add their routes to the server through the
// Add*Routes functions; only they include the HTTP library.

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "folder_scope.h"
#include "manifest_session.h"
#include "manifest_view.h"
#include "page_liveness.h"
#include "request_access.h"
#include "studio_server.h"

namespace httplib {
class Server;
}

namespace studio {

class PreviewFrames;
class ThumbnailCache;

struct StudioState {
    explicit StudioState(StudioOptions o);
    ~StudioState();

    StudioOptions options;
    AccessRules rules;
    FolderScope scope;
    ManifestSession session;
    PageLiveness liveness;
    std::unique_ptr<httplib::Server> server;
    std::unique_ptr<ThumbnailCache> thumbnails;
    std::unique_ptr<PreviewFrames> previews;
    std::atomic<bool> building{false};  // one build at a time

    // The manifest as the page was last given it; `item=K` routes look items up here.
    nlohmann::json Describe(const ManifestState& state);
    std::vector<ShowItem> Items();

private:
    std::mutex itemsMutex_;
    std::vector<ShowItem> items_;
};

void AddManifestRoutes(httplib::Server& server, StudioState& state);
void AddBrowseRoutes(httplib::Server& server, StudioState& state);
void AddMediaRoutes(httplib::Server& server, StudioState& state);
void AddBuildRoutes(httplib::Server& server, StudioState& state);

}  // namespace studio
