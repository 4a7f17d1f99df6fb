#pragma once
// The studio's web server: one page and its JSON API (docs/studio-api.md) on the loopback address,
// for the page this run opened only. The HTTP library stays inside the .cpp files.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace studio {

// A file of the page, from the binary.
struct PageFile {
    std::string_view bytes;
    std::string_view contentType;
};
// The page file a request path names ("/" the page itself), or nothing.
using PageLookup = std::function<std::optional<PageFile>(std::string_view path)>;

struct StudioOptions {
    std::filesystem::path manifest;  // an existing manifest file
    int port = 0;                    // 0: a free one
    std::string token;               // empty: a new random one
    PageLookup page;
    // Where the folder picker may list (the home folder; on Windows also the drives).
    std::vector<std::filesystem::path> places;
    // The engine and installer programs builds use; empty: where scrpack finds them itself.
    std::filesystem::path engine;
    std::filesystem::path setupProgram;
};

struct StudioState;

class StudioServer {
public:
    // Binds the port; throws std::runtime_error when it cannot.
    explicit StudioServer(StudioOptions options);
    ~StudioServer();
    StudioServer(const StudioServer&) = delete;
    StudioServer& operator=(const StudioServer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT/?token=TOKEN": what the user opens.
    std::string address() const;

    // Serves until `stop` is set or the last page has gone (see PageLiveness).
    void Run(const std::atomic<bool>& stop);

private:
    std::unique_ptr<StudioState> state_;
};

}  // namespace studio
