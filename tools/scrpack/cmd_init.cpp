/*
 * Registers the "init" subcommand. It writes the manifest text that InitManifest produces for a
 * media folder, atomically, to the output path, and then prints the matching "scrpack build"
 * command line using the returned title.
 */
#include <cstdio>
#include <memory>
#include <system_error>

#include "commands.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/interrupt.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/manifest/init_manifest.h"

namespace scrpack {

namespace {

struct InitOptions {
    std::string folder;
    // A relative default, so it lands in the current working directory.
    std::string output = "screensaver.toml";
    bool force = false;
};

void RunInit(const InitOptions& o, Outcome& outcome) {
    const std::filesystem::path output = PathFromUtf8(o.output);
    std::error_code ec;
    // The error_code overload returns false when existence cannot be determined, so such a path is
    // treated as absent instead of throwing.
    if (!o.force && std::filesystem::exists(output, ec)) {
        return ReportError(outcome, o.output + " exists; pass --force to replace it");
    }
    const InterruptGuard interrupt;
    try {
        // The manifest's own folder is passed along with the media folder.
        const InitResult init = InitManifest(PathFromUtf8(o.folder), output.parent_path());
        for (const std::string& note : init.notes) Note(note);
        const std::string& text = init.text;
        // An empty parent means the current directory, which needs no creating.
        if (!output.parent_path().empty()) std::filesystem::create_directories(output.parent_path());
        for (const std::string& note : PrepareOutput(output)) Note(note);
        AtomicOutputFile out(output, &interrupt.requested());
        // A false Write makes ThrowIfFailed throw the recorded failure, which the catch reports;
        // Commit runs only after a successful write.
        if (!out.sink().Write(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()))) out.ThrowIfFailed();
        out.Commit();
        // The title is quoted in the suggested command because it can contain spaces.
        std::printf("scrpack: wrote %s; build the screen saver with\n  scrpack build %s -o \"%s.scr\"\n", o.output.c_str(),
                    o.output.c_str(), init.title.c_str());
    } catch (const std::exception& e) {
        ReportFailure(outcome, e);
    }
}

}  // namespace

void AddInitCommand(CLI::App& app, Outcome& outcome) {
    auto options = std::make_shared<InitOptions>();
    CLI::App* cmd = app.add_subcommand("init", "Write a commented manifest for a folder of pictures, GIFs and videos");
    cmd->add_option("folder", options->folder, "The folder with the media (subfolders included)")->required();
    cmd->add_option("-o,--output", options->output, "The manifest to write (default: screensaver.toml)");
    cmd->add_flag("--force", options->force, "Replace an existing manifest");
    cmd->callback([options, &outcome] { RunInit(*options, outcome); });
}

}  // namespace scrpack
