/*
 * Holds the studio's shared state and sets up the local HTTP server. Every request first passes an
 * access check, then reaches the session, liveness, manifest, browse, media and build routes or a
 * page file. StudioState owns the options, the access scope, the manifest session and the
 * thumbnail and preview caches. Each Describe of the manifest refreshes the item list and the
 * scope's manifest roots, which other routes then read. The constructor binds the port and records
 * it in the rules. Run serves on a second thread while the calling thread waits for `stop` or for
 * the pages to go.
 */
#include "studio_server.h"

#include <chrono>
#include <thread>

#include "http_reply.h"
#include "preview_frames.h"
#include "project_version.h"
#include "studio_state.h"
#include "thumbnails.h"
#include "tools/scrpack/common/paths.h"

namespace studio {
namespace {

// The files the manifest names live in folders the user chose by naming them.
std::vector<std::filesystem::path> ManifestFolders(const std::filesystem::path& manifest, const std::vector<ShowItem>& items) {
    // The manifest's folder comes first, followed by each item's folder; duplicates are kept.
    std::vector<std::filesystem::path> folders{manifest.parent_path()};
    for (const ShowItem& item : items) folders.push_back(item.path.parent_path());
    return folders;
}

const char* kPlatform =
#ifdef _WIN32
    "windows";
#else
    "linux";
#endif

}  // namespace

StudioState::StudioState(StudioOptions o)
    : options(std::move(o)), scope(options.places), session(options.manifest),
      server(std::make_unique<httplib::Server>()) {
    // A token given in the options is used as it is; otherwise a new one is made.
    rules.token = options.token.empty() ? NewToken() : options.token;
    thumbnails = std::make_unique<ThumbnailCache>(StudioCacheFolder(options.manifest) / "thumbs");
    // `thumbnails` is created before `previews`, whose size callback reads it through `this`.
    previews = std::make_unique<PreviewFrames>(StudioCacheFolder(options.manifest), [this](const std::filesystem::path& file) {
        return ShownSizeOf(*thumbnails, file);
    });
}

StudioState::~StudioState() = default;

// Fills `out`, updates the scope's roots from the items, and stores the item list under the lock
// for Items().
nlohmann::json StudioState::Describe(const ManifestState& manifest) {
    nlohmann::json out;
    std::vector<ShowItem> items = DescribeManifest(manifest, options.manifest, out);
    scope.SetManifestRoots(ManifestFolders(options.manifest, items));
    std::lock_guard lock(itemsMutex_);
    items_ = std::move(items);
    return out;
}

// Returns a copy, so a caller's list cannot change while another request describes the manifest.
std::vector<ShowItem> StudioState::Items() {
    std::lock_guard lock(itemsMutex_);
    return items_;
}

StudioServer::StudioServer(StudioOptions options) {
    // The manifest path is made canonical where possible, so comparisons with scope paths match.
    // If that fails, the path is kept as given.
    options.manifest = Canonical(options.manifest).value_or(options.manifest);
    state_ = std::make_unique<StudioState>(std::move(options));
    // The state is on the heap, so the reference the handlers capture stays valid for as long as
    // state_ holds it.
    StudioState& s = *state_;
    httplib::Server& server = *s.server;

    // Every request passes the access checks before any route sees it.
    server.set_pre_routing_handler([&s](const httplib::Request& req, httplib::Response& res) {
        const std::string host = req.get_header_value("Host");
        const std::string origin = req.get_header_value("Origin");
        const std::string cookies = req.get_header_value("Cookie");
        const std::string token = req.get_param_value("token");
        const std::string type = req.get_header_value("Content-Type");
        // The rules see the method, path, Host, Origin, Cookie, the token parameter and the
        // content type. Any verdict but allowed answers with its own status and message, and no
        // route runs.
        const Verdict verdict = CheckRequest(s.rules, {req.method, req.path, host, origin, cookies, token, type});
        if (verdict == Verdict::kAllowed) return httplib::Server::HandlerResponse::Unhandled;
        SendError(res, StatusOf(verdict), MessageOf(verdict));
        return httplib::Server::HandlerResponse::Handled;
    });

    const auto page = [&s](const httplib::Request& req, httplib::Response& res) {
        const std::optional<PageFile> file = s.options.page ? s.options.page(req.path) : std::nullopt;
        if (!file) return SendError(res, 404, "no page file " + req.path);
        res.set_header("Cache-Control", "no-store");
        // The cookie is set only on the entry page, which the tokened address opens.
        if (req.path == "/") res.set_header("Set-Cookie", SetCookieValue(s.rules));
        res.set_content(std::string(file->bytes), std::string(file->contentType));
    };
    server.Get("/", page);

    server.Get("/api/session", [&s](const httplib::Request&, httplib::Response& res) {
        nlohmann::json roots = nlohmann::json::array();
        for (const auto& r : s.scope.roots()) roots.push_back(scrpack::PathToUtf8(r));
        nlohmann::json places = nlohmann::json::array();
        for (const auto& p : s.scope.places()) places.push_back(scrpack::PathToUtf8(p));
        SendJson(res, {{"manifest", scrpack::PathToUtf8(s.options.manifest)},
                       {"folder", scrpack::PathToUtf8(s.options.manifest.parent_path())},
                       {"roots", roots},
                       {"places", places},
                       {"platform", kPlatform},
                       {"version", PROJECT_VERSION_TEXT},
                       {"screen", {{"width", 1920}, {"height", 1080}}}});
    });
    const auto pageId = [](const httplib::Request& req) {
        // Parsing with exceptions off means a malformed body gives an empty id rather than an
        // error.
        const nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
        return body.is_object() && body.contains("page") && body["page"].is_string() ? body["page"].get<std::string>() : "";
    };
    server.Post("/api/alive", [&s, pageId](const httplib::Request& req, httplib::Response& res) {
        const std::string id = pageId(req);
        if (id.empty()) return SendError(res, 400, "\"page\" is missing");
        const auto now = PageLiveness::Clock::now();
        s.liveness.Alive(id, now);
        SendJson(res, {{"pages", s.liveness.Pages(now)}});
    });
    server.Post("/api/bye", [&s, pageId](const httplib::Request& req, httplib::Response& res) {
        const auto now = PageLiveness::Clock::now();
        // A "bye" without an id is still passed to liveness, and the answer is the page count
        // either way.
        s.liveness.Bye(pageId(req), now);
        SendJson(res, {{"pages", s.liveness.Pages(now)}});
    });

    AddManifestRoutes(server, s);
    AddBrowseRoutes(server, s);
    AddMediaRoutes(server, s);
    AddBuildRoutes(server, s);
    // Page files last: any other path without /api/ is one of them.
    server.Get(R"(/(?!api/).+)", page);

    // The first Describe fills the items and manifest roots before any request can be served.
    s.Describe(s.session.Read());
    const int wanted = s.options.port;
    // Port 0 asks for any free port, which bind_to_any_port returns, or a negative value on
    // failure. A fixed port is recorded only once bound.
    const bool bound = wanted == 0 ? (s.rules.port = server.bind_to_any_port("127.0.0.1")) > 0
                                   : server.bind_to_port("127.0.0.1", wanted) && (s.rules.port = wanted) > 0;
    if (!bound) {
        throw std::runtime_error(wanted == 0 ? "cannot listen on 127.0.0.1"
                                             : "cannot listen on 127.0.0.1:" + std::to_string(wanted) + " (in use?)");
    }
}

StudioServer::~StudioServer() = default;

int StudioServer::port() const { return state_->rules.port; }

std::string StudioServer::address() const {
    // The token rides in the query, and the entry page turns it into the cookie.
    return "http://127.0.0.1:" + std::to_string(state_->rules.port) + "/?token=" + state_->rules.token;
}

void StudioServer::Run(const std::atomic<bool>& stop) {
    httplib::Server& server = *state_->server;
    // listen_after_bind blocks until stop(), so it runs on its own thread.
    std::thread listener([&server] { server.listen_after_bind(); });
    // The window of a page closing is a few seconds: a quarter second is fine here, and this thread
    // shows no window.
    while (!stop.load() && !state_->liveness.ShouldEnd(PageLiveness::Clock::now())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    // stop() makes the listener return. The join keeps the state alive until the listener thread
    // has finished.
    server.stop();
    listener.join();
}

}  // namespace studio
