/*
 * Registers the studio subcommand, which serves the browser editor by passing the target path, the
 * port and the browser choice to studio::RunStudio, together with the interrupt flag and Note for
 * its messages. A port of 0, the default, leaves the choice of a free port to the server; CLI11
 * rejects values outside 0 to 65535.
 */
#include <memory>

#include "commands.h"
#include "tools/scrpack/common/interrupt.h"
#include "tools/scrpack/common/paths.h"
#include "tools/studio/server/studio_main.h"

namespace scrpack {

namespace {

struct StudioOptions {
    std::string target;
    int port = 0;
    bool noBrowser = false;
};

// The guard's flag lets Ctrl+C end the server; any exception, an interruption included, becomes
// the exit status through ReportFailure.
void RunStudioCommand(const StudioOptions& o, Outcome& outcome) {
    const InterruptGuard interrupt;
    try {
        studio::RunStudio({PathFromUtf8(o.target), o.port, !o.noBrowser}, interrupt.requested(), Note);
    } catch (const std::exception& e) {
        ReportFailure(outcome, e);
    }
}

}  // namespace

void AddStudioCommand(CLI::App& app, Outcome& outcome) {
    // Shared with the callback, as in the other commands, so the options stay alive until it runs.
    auto o = std::make_shared<StudioOptions>();
    CLI::App* cmd = app.add_subcommand("studio", "Make a screen saver in the browser: edit the manifest, see frames and effects, build");
    cmd->footer(
        "  scrpack studio [FOLDER | MANIFEST] [--port N] [--no-browser]\n"
        "Serves a page on 127.0.0.1 only and opens the browser at it. The first line printed is the\n"
        "address with its access token. A folder without screensaver.toml gets one, as `scrpack init`\n"
        "writes it. Ends on Ctrl+C or when the last page of the studio is closed.");
    cmd->add_option("target", o->target, "A folder of pictures or a manifest; default the current folder");
    cmd->add_option("--port", o->port, "The port to listen on; default a free one")->check(CLI::Range(0, 65535));
    cmd->add_flag("--no-browser", o->noBrowser, "Open no browser (for scripts and tests)");
    cmd->callback([o, &outcome] { RunStudioCommand(*o, outcome); });
}

}  // namespace scrpack
