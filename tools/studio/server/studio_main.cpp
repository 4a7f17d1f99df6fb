/*
 * Turns the command line's target into a manifest path, writing a starter manifest into a folder
 * that has none, then builds the server options and serves until stopped. ManifestFor runs first
 * because the options need the manifest. RunStudio prints the address before it tries to open a
 * browser, then blocks in the server's Run. Notes for the user go through the `note` callback
 * rather than standard output, which carries only the address.
 */
#include "studio_main.h"

#include <cstdio>

#include "open_browser.h"
#include "studio_server.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/manifest/init_manifest.h"
#include "tools/studio/page/page_assets.h"
#include "user_places.h"

namespace studio {

std::filesystem::path ManifestFor(const std::filesystem::path& target, const std::function<void(const std::string&)>& note) {
    // An empty target means the current folder.
    const std::filesystem::path given = target.empty() ? std::filesystem::current_path() : target;
    std::error_code ec;
    // Errors from the checks are ignored, so anything that cannot be examined ends in the
    // "neither" error. Any regular file is taken as the manifest, whatever its extension.
    if (!std::filesystem::is_directory(given, ec)) {
        if (!std::filesystem::is_regular_file(given, ec))
            throw std::runtime_error(scrpack::PathToUtf8(given) + " is neither a folder nor a manifest file");
        return given;
    }
    const std::filesystem::path manifest = given / "screensaver.toml";
    // An existing screensaver.toml is used as it is and never overwritten.
    if (std::filesystem::exists(manifest, ec)) return manifest;
    const scrpack::InitResult init = scrpack::InitManifest(given, given);
    for (const std::string& n : init.notes) note(n);
    scrpack::AtomicOutputFile out(manifest);
    // A failed write throws through ThrowIfFailed before Commit is reached.
    if (!out.sink().Write(std::span(reinterpret_cast<const uint8_t*>(init.text.data()), init.text.size()))) out.ThrowIfFailed();
    out.Commit();
    note("wrote " + scrpack::PathToUtf8(manifest));
    return manifest;
}

void RunStudio(const StudioRun& run, const std::atomic<bool>& stop, const std::function<void(const std::string&)>& note) {
    StudioOptions options;
    options.manifest = ManifestFor(run.target, note);
    options.port = run.port;
    options.places = UserPlaces();
    // Page files come from the page assets. An unknown path gives nothing, which the server
    // answers with 404.
    options.page = [](std::string_view path) -> std::optional<PageFile> {
        const auto asset = page::Find(path);
        if (!asset) return std::nullopt;
        return PageFile{asset->body, asset->contentType};
    };
    StudioServer server(std::move(options));
    // The address is flushed at once, so a caller reading standard output gets it before the
    // server starts serving.
    std::printf("%s\n", server.address().c_str());
    std::fflush(stdout);
    // Failing to open a browser is only a note; the server still runs.
    if (run.openBrowser && !OpenBrowser(server.address())) note("no browser could be opened: open the address above");
    server.Run(stop);
}

}  // namespace studio
