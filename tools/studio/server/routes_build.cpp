// POST /api/build: the screen saver (and its installer) beside the manifest, with progress as
// Server-Sent Events.
#include <chrono>
#include <mutex>

#include "common/debug_output.h"
#include "http_reply.h"
#include "studio_state.h"
#include "tools/scrpack/build/builder.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/engine_path.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/setup/setup_builder.h"
#include "tools/scrpack/setup/setup_manifest.h"

namespace studio {
namespace {

// A title as a file name: the characters no system takes in a name become '_'.
std::string FileNameOf(const std::string& title) {
    std::string name;
    // Path separators, wildcard and quote characters, and control characters below a space each
    // become '_'. For example, the title "A/B: C" gives "A_B_ C".
    for (const char c : title) name += std::string_view("/\\:*?\"<>|").find(c) == std::string_view::npos && c >= ' ' ? c : '_';
    // An empty title gives "Screen saver", so the output never has a bare extension as its name.
    return name.empty() ? "Screen saver" : name;
}

// A program path given in the options wins. Otherwise the program is searched for by name. If it
// is not found, BuildError names the places tried, and the build's catch reports it as an error
// event.
std::filesystem::path Program(const std::filesystem::path& given, const char* name) {
    if (!given.empty()) return given;
    std::string looked;
    const auto found = scrpack::FindProgram(name, looked);
    if (!found) throw scrpack::BuildError(std::string("no ") + name + " found (looked for" + looked + ")");
    return *found;
}

// Writes Server-Sent Events: an event line, a data line with the JSON, and a blank line. The mutex
// keeps one message's bytes together if Send is reached from more than one thread.
class EventStream {
public:
    explicit EventStream(httplib::DataSink& sink) : sink_(sink) {}
    // False once the page stopped listening.
    bool Send(const char* event, const nlohmann::json& data) {
        std::lock_guard lock(mutex_);
        const std::string text = std::string("event: ") + event + "\ndata: " + data.dump() + "\n\n";
        // After the first failed write, later messages are dropped and Send keeps returning false.
        if (open_ && !sink_.write(text.data(), text.size())) open_ = false;
        return open_;
    }

private:
    std::mutex mutex_;
    httplib::DataSink& sink_;
    bool open_ = true;
};

}  // namespace

void AddBuildRoutes(httplib::Server& server, StudioState& s) {
    server.Post("/api/build", [&s](const httplib::Request& req, httplib::Response& res) {
        nlohmann::json body;
        if (!ReadJsonBody(req, res, body)) return;
        // A body without "setup" builds only the .scr.
        const bool withSetup = body.value("setup", false);
        bool expected = false;
        // Only one build runs at a time. The exchange turns the flag from false to true only when
        // no build holds it, and a second request gets 409.
        if (!s.building.compare_exchange_strong(expected, true)) return SendError(res, 409, "a build is running");
        res.set_header("Cache-Control", "no-store");
        res.set_chunked_content_provider(
            "text/event-stream", [&s, withSetup](size_t, httplib::DataSink& sink) {
                EventStream events(sink);
                // Set when the page stops listening. It is handed to both the screen saver build
                // and the installer build so they can stop.
                std::atomic<bool> cancel{false};
                const auto started = std::chrono::steady_clock::now();
                try {
                    const std::filesystem::path manifestPath = s.options.manifest;
                    const scrpack::Manifest manifest = scrpack::LoadManifest(manifestPath);
                    const std::filesystem::path folder = manifestPath.parent_path();
                    const std::string name = FileNameOf(manifest.strings.Title);
                    const std::filesystem::path scr = folder / scrpack::PathFromUtf8(name + ".scr");
                    const std::filesystem::path setup = folder / scrpack::PathFromUtf8(name + " Setup.exe");
                    // Notes about preparing the output file reach the page before any progress.
                    for (const std::string& note : scrpack::PrepareOutput(scr)) events.Send("note", {{"message", note}});

                    scrpack::BuildOptions options;
                    options.cancel = &cancel;
                    // `last` starts at the clock's epoch, so the first progress report always gets
                    // through the throttle.
                    auto last = std::chrono::steady_clock::time_point{};
                    options.onProgress = [&](const scrpack::BuildProgress& p) {
                        const auto now = std::chrono::steady_clock::now();
                        const bool done = p.doneBytes == p.totalBytes;
                        // Progress is sent at most once per 100 ms, except the final report where
                        // doneBytes equals totalBytes.
                        if (!done && now - last < std::chrono::milliseconds(100)) return;
                        last = now;
                        const double seconds = std::chrono::duration<double>(now - started).count();
                        // Time left is extrapolated from the byte rate so far. For example, 25 of
                        // 100 bytes done after 10 s gives 10 × 75 / 25 = 30 s. Before any byte is
                        // done the value is -1.
                        const double left = p.doneBytes > 0 ? seconds * double(p.totalBytes - p.doneBytes) / double(p.doneBytes) : -1;
                        if (!events.Send("progress", {{"phase", p.phase}, {"done", p.doneCount}, {"total", p.totalCount},
                                                      {"bytes", p.doneBytes}, {"totalBytes", p.totalBytes}, {"secondsLeft", left}}))
                            cancel = true;
                    };
                    const scrpack::BuildResult built = scrpack::BuildScreenSaver(manifest, Program(s.options.engine, "saver.exe"), scr, options);
                    for (const std::string& note : built.notes) events.Send("note", {{"message", note}});
                    nlohmann::json result = {{"scr", scrpack::PathToUtf8(scr)}, {"setup", nullptr}, {"bytes", built.fileSize}};
                    if (withSetup) {
                        // The installer is built only when asked, and after the .scr, because it
                        // takes the finished .scr as input.
                        const scrpack::SetupManifest setupManifest = scrpack::LoadSetupManifest(manifestPath, manifest.strings.Title);
                        for (const std::string& note : scrpack::PrepareOutput(setup)) events.Send("note", {{"message", note}});
                        const scrpack::InstallerResult installer =
                            scrpack::BuildInstaller(setupManifest, Program(s.options.setupProgram, "setup.exe"), scr, setup, &cancel);
                        result["setup"] = scrpack::PathToUtf8(setup);
                        result["setupBytes"] = installer.fileSize;
                    }
                    result["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
                    events.Send("done", result);
                } catch (const std::exception& e) {
                    // Any failure, including a missing program, becomes an "error" event carrying
                    // a key derived from the message.
                    events.Send("error", {{"error", e.what()}, {"key", KeyOfMessage(e.what())}});
                }
                // The flag is cleared before the stream is closed, so the page can start another
                // build as soon as it sees the end.
                s.building = false;
                sink.done();
                return true;
            },
            [&s](bool) { s.building = false; });
    });
}

}  // namespace studio
