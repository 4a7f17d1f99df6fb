/*
 * Registers the setup subcommand and runs it. The run finds the installer program, checks the
 * output, and loads the manifest with its setup table. Unless --saver names a finished saver, it
 * builds a screen saver into a part file beside the output, then wraps that saver into the
 * installer. The options live in a shared_ptr captured by the callback, so CLI11 fills them while
 * parsing and RunSetup reads them later. One InterruptGuard spans the work, its flag goes to both
 * builders, and every exception from the work ends in ReportFailure.
 */
#include <cstdio>
#include <memory>
#include <system_error>

#include "commands.h"
#include "tools/scrpack/build/builder.h"
#include "tools/scrpack/build/flash_warning.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/engine_path.h"
#include "tools/scrpack/common/input_checks.h"
#include "tools/scrpack/common/interrupt.h"
#include "tools/scrpack/common/part_files.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/setup/setup_builder.h"

namespace scrpack {

namespace {

// Filled by CLI11; an empty string means the option was not given, which RunSetup takes as "look
// in the default places".
struct SetupOptions {
    std::string manifest;
    std::string output;
    std::string engine;
    std::string setupProgram;
    std::string saver;
    bool quiet = false;
};

// The saver built for the installer lives beside the output until the installer is written, named
// as a part of it, so that a later run removes it when this one is killed.
class TemporarySaver {
public:
    // The part path is derived from the output with the tag saver, so the built saver sits in the
    // output's own folder.
    explicit TemporarySaver(const std::filesystem::path& output) : path_(PartPath(output, "saver")) {}
    // Errors go into ec because a destructor must not throw; a file never created, when the build
    // failed early, is simply not there to remove.
    ~TemporarySaver() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    TemporarySaver(const TemporarySaver&) = delete;
    TemporarySaver& operator=(const TemporarySaver&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

void RunSetup(const SetupOptions& o, Outcome& outcome) {
    std::string looked;
    std::filesystem::path setupProgram = PathFromUtf8(o.setupProgram);
    // The setup program is looked for before the guard and the try block, so a missing one is
    // reported before the output is touched.
    if (o.setupProgram.empty()) {
        const auto found = FindProgram("setup.exe", looked);
        if (!found) return ReportError(outcome, "no setup program found; pass --setup-program setup.exe (looked for" + looked + ")");
        setupProgram = *found;
    }
    const InterruptGuard interrupt;
    try {
        const std::filesystem::path manifestPath = PathFromUtf8(o.manifest);
        const std::filesystem::path output = PathFromUtf8(o.output);
        // Runs before the manifest is loaded, so an unusable -o fails before any work; --quiet
        // hides its notes about swept part files.
        for (const std::string& note : PrepareOutput(output)) {
            if (!o.quiet) Note(note);
        }
        // Only the manifest is checked here, so the installer cannot overwrite the manifest that
        // describes it.
        RefuseOutputAmongInputs(output, {manifestPath});
        const Manifest manifest = LoadManifest(manifestPath);
        const SetupManifest setup = LoadSetupManifest(manifestPath, manifest.strings.Title);

        if (const auto warning = FlashWarning(manifest, setup.record.NeedsFlash)) {
            std::fprintf(stderr, "scrpack: warning: %s\n", warning->c_str());
        }
        for (const std::string& warning : manifest.warnings) std::fprintf(stderr, "scrpack: warning: %s\n", warning.c_str());

        // Stays empty when --saver is given; once engaged, its destructor removes the built saver
        // when the try block ends, normally or by an exception.
        std::optional<TemporarySaver> built;
        std::filesystem::path saverFile = PathFromUtf8(o.saver);
        if (o.saver.empty()) {
            std::filesystem::path engine = PathFromUtf8(o.engine);
            if (o.engine.empty()) {
                looked.clear();
                const auto found = FindProgram("saver.exe", looked);
                if (!found) return ReportError(outcome, "no engine found; pass --engine saver.exe (looked for" + looked + ")");
                engine = *found;
            }
            // Emplaced before building, so the part file is removed even when BuildScreenSaver
            // throws partway.
            built.emplace(output);
            BuildOptions options;
            options.showProgress = !o.quiet;
            options.cancel = &interrupt.requested();
            options.laterOutputs = {output};
            const BuildResult saver = BuildScreenSaver(manifest, engine, built->path(), options);
            if (!o.quiet) {
                for (const std::string& note : saver.notes) Note(note);
            }
            saverFile = built->path();
        }
        // saverFile is either the --saver file or the built part file, which still exists here
        // because built lives until the end of the try block.
        const InstallerResult r = BuildInstaller(setup, setupProgram, saverFile, output, &interrupt.requested());
        if (!o.quiet) {
            // The casts to unsigned long long and long long match %llu and %lld whatever the
            // record's field types are; the saver size shown is EmbeddedSize less SetupDataSize
            // and 930.
            std::printf("scrpack: wrote %s (%llu bytes: setup program, saver file %s of %lld bytes, readme %d, "
                        "licence %d, language %d bytes)\n",
                        o.output.c_str(), static_cast<unsigned long long>(r.fileSize), r.record.FileName.c_str(),
                        static_cast<long long>(r.record.EmbeddedSize) - r.record.SetupDataSize - 930,
                        r.record.ReadmeSize, r.record.LicenceSize, r.record.LanguageSize);
        }
    } catch (const std::exception& e) {
        ReportFailure(outcome, e);
    }
}

}  // namespace

void AddSetupCommand(CLI::App& app, Outcome& outcome) {
    // Shared so that the option storage outlives this function: CLI11 writes into it during
    // parsing, and the callback reads it afterwards.
    auto options = std::make_shared<SetupOptions>();
    CLI::App* cmd = app.add_subcommand(
        "setup", "Build a screen saver from a TOML manifest and wrap it into an installer (Setup.exe)");
    cmd->add_option("manifest", options->manifest, "The manifest with its [setup] table; relative file names in it "
                                                   "resolve against its folder")
        ->required();
    cmd->add_option("-o,--output", options->output, "The installer to write, e.g. Setup.exe")->required();
    cmd->add_option("--engine", options->engine,
                    "The engine program (saver.exe); by default the one beside scrpack or in build/win64/bin");
    cmd->add_option("--setup-program", options->setupProgram,
                    "The installer program (setup.exe); by default the one beside scrpack or in build/win64/bin");
    cmd->add_option("--saver", options->saver, "Wrap this already built screen saver instead of building one");
    cmd->add_flag("-q,--quiet", options->quiet, "No progress line and no summary");
    // outcome is captured by reference, so it must outlive the parse that runs this callback.
    cmd->callback([options, &outcome] { RunSetup(*options, outcome); });
}

}  // namespace scrpack
