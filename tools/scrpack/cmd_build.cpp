/*
 * Registers the "build" subcommand and runs it. CLI11 fills a shared BuildCommandOptions, and the
 * callback hands it to RunBuild. RunBuild resolves the engine, using the default search when
 * --engine is empty, then prepares the output path and loads the manifest. It prints the
 * manifest's warnings and notes, maps the command options onto BuildOptions, calls
 * BuildScreenSaver and prints a summary. Failures are recorded in the shared Outcome through
 * ReportError or ReportFailure; no exception leaves the callback.
 */
#include <cstdio>
#include <memory>

#include "commands.h"
#include "tools/scrpack/build/builder.h"
#include "tools/scrpack/build/flash_warning.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/engine_path.h"
#include "tools/scrpack/common/interrupt.h"
#include "tools/scrpack/common/paths.h"

namespace scrpack {

namespace {

// Paths are kept as the UTF-8 text given on the command line and converted with PathFromUtf8 only
// when used. jobs stays 0 when --jobs is absent, because the option accepts only 1..256, and it is
// passed on unchanged.
struct BuildCommandOptions {
    std::string manifest;
    std::string output;
    std::string engine;
    bool quiet = false;
    bool noCheck = false;
    bool keepBroken = false;
    unsigned jobs = 0;
};


// " of which 3 fitted, 2 converted, 1 turned upright" after the item count; empty when none happened.
std::string ItemsDone(const BuildResult& r) {
    // Parts join with ", " only after the first, so fitted=3, converted=0, turned=1 gives " of
    // which 3 fitted, 1 turned upright", and all zeros give "".
    std::string done;
    if (r.fitted) done += std::to_string(r.fitted) + " fitted";
    if (r.converted) done += (done.empty() ? "" : ", ") + std::to_string(r.converted) + " converted";
    if (r.turned) done += (done.empty() ? "" : ", ") + std::to_string(r.turned) + " turned upright";
    return done.empty() ? done : " of which " + done;
}

void RunBuild(const BuildCommandOptions& o, Outcome& outcome) {
    std::filesystem::path engine = PathFromUtf8(o.engine);
    // An empty --engine means search. On failure every candidate path is listed, each derived from
    // the folder of the running scrpack executable.
    if (o.engine.empty()) {
        const std::optional<std::filesystem::path> found = FindDefaultEngine();
        if (!found) {
            std::string looked;
            for (const auto& c : EngineCandidates(ExecutablePath().parent_path())) looked += "\n  " + PathToUtf8(c);
            return ReportError(outcome, "no engine found; pass --engine saver.exe (looked for" + looked + ")");
        }
        engine = *found;
    }
    // Declared outside the try because its requested() flag is handed to the builder as
    // options.cancel and must outlive BuildScreenSaver.
    const InterruptGuard interrupt;
    try {
        // The output is prepared before the manifest loads; only its notes, not its failures, are
        // silenced by --quiet.
        for (const std::string& note : PrepareOutput(PathFromUtf8(o.output))) {
            if (!o.quiet) Note(note);
        }
        const Manifest manifest = LoadManifest(PathFromUtf8(o.manifest));
        // Warnings go to stderr even with --quiet; only notes and the summary are suppressed.
        if (const auto warning = FlashWarning(manifest, false)) {
            std::fprintf(stderr, "scrpack: warning: %s\n", warning->c_str());
        }
        for (const std::string& warning : manifest.warnings) std::fprintf(stderr, "scrpack: warning: %s\n", warning.c_str());
        if (!o.quiet) {
            for (const std::string& note : manifest.notes) Note("passed over " + note);
        }
        BuildOptions options;
        options.showProgress = !o.quiet;
        options.checkPictures = !o.noCheck;
        options.keepBroken = o.keepBroken;
        options.jobs = o.jobs;
        options.cancel = &interrupt.requested();
        const BuildResult r = BuildScreenSaver(manifest, engine, PathFromUtf8(o.output), options);
        // Notes from the build itself are printed whether or not --quiet is given.
        for (const std::string& note : r.notes) Note(note);
        if (!o.quiet) {
            // The entry counts come from the manifest and the byte sizes from the build result;
            // both sizes are cast for %llu.
            std::printf("scrpack: wrote %s (%llu bytes, package %llu bytes: %zu items%s, %zu melodies, %zu masks, %zu "
                        "sounds)\n",
                        o.output.c_str(), static_cast<unsigned long long>(r.fileSize),
                        static_cast<unsigned long long>(r.packageSize), manifest.items.size(),
                        ItemsDone(r).c_str(),
                        manifest.melodies.size(), manifest.masks.size(), manifest.sounds.size());
        }
    } catch (const std::exception& e) {
        // Catches everything thrown after the engine is found, including manifest loading and
        // PrepareOutput failures.
        ReportFailure(outcome, e);
    }
}

}  // namespace

void AddBuildCommand(CLI::App& app, Outcome& outcome) {
    // Held by shared_ptr because the callback lambda keeps a copy and runs after this function has
    // returned; CLI11 writes the parsed values into it before the callback fires.
    auto options = std::make_shared<BuildCommandOptions>();
    CLI::App* cmd = app.add_subcommand("build", "Build a screen saver (.scr) from a TOML manifest");
    cmd->add_option("manifest", options->manifest, "The manifest (screensaver.toml); relative file names in it "
                                                   "resolve against its folder")
        ->required();
    cmd->add_option("-o,--output", options->output, "The screen saver to write, e.g. \"Ocean Waves.scr\"")->required();
    cmd->add_option("--engine", options->engine,
                    "The engine program (saver.exe); by default the one beside scrpack or in build/win64/bin");
    cmd->add_flag("-q,--quiet", options->quiet, "No progress, notes or summary");
    cmd->add_flag("--no-check", options->noCheck,
                  "Do not decode the pictures to check them (fitted pictures are decoded all the same)");
    cmd->add_flag("--keep-broken", options->keepBroken,
                  "Pack pictures that do not decode, with a note, instead of failing");
    cmd->add_option("-j,--jobs", options->jobs, "Threads preparing the entries (default: one per processor)")
        ->check(CLI::Range(1u, 256u));
    // outcome is captured by reference, so it must outlive the parsing of app.
    cmd->callback([options, &outcome] { RunBuild(*options, outcome); });
}

}  // namespace scrpack
