#include <cstdio>
#include <memory>

#include "builder.h"
#include "commands.h"
#include "engine_path.h"
#include "paths.h"

namespace scrpack {

namespace {

struct BuildOptions {
    std::string manifest;
    std::string output;
    std::string engine;
    bool quiet = false;
};

void RunBuild(const BuildOptions& o, Outcome& outcome) {
    std::filesystem::path engine = PathFromUtf8(o.engine);
    if (o.engine.empty()) {
        const std::optional<std::filesystem::path> found = FindDefaultEngine();
        if (!found) {
            std::string looked;
            for (const auto& c : EngineCandidates(ExecutablePath().parent_path())) looked += "\n  " + PathToUtf8(c);
            return ReportError(outcome, "no engine found; pass --engine saver.exe (looked for" + looked + ")");
        }
        engine = *found;
    }
    try {
        const Manifest manifest = LoadManifest(PathFromUtf8(o.manifest));
        const BuildResult r = BuildScreenSaver(manifest, engine, PathFromUtf8(o.output), !o.quiet);
        if (!o.quiet) {
            std::printf("scrpack: wrote %s (%llu bytes, package %llu bytes: %zu items, %zu melodies, %zu masks, %zu "
                        "sounds)\n",
                        o.output.c_str(), static_cast<unsigned long long>(r.fileSize),
                        static_cast<unsigned long long>(r.packageSize), manifest.items.size(),
                        manifest.melodies.size(), manifest.masks.size(), manifest.sounds.size());
        }
    } catch (const std::exception& e) {
        ReportError(outcome, e.what());
    }
}

}  // namespace

void AddBuildCommand(CLI::App& app, Outcome& outcome) {
    auto options = std::make_shared<BuildOptions>();
    CLI::App* cmd = app.add_subcommand("build", "Build a screen saver (.scr) from a TOML manifest");
    cmd->add_option("manifest", options->manifest, "The manifest (screensaver.toml); relative file names in it "
                                                   "resolve against its folder")
        ->required();
    cmd->add_option("-o,--output", options->output, "The screen saver to write, e.g. \"Ocean Waves.scr\"")->required();
    cmd->add_option("--engine", options->engine,
                    "The engine program (saver.exe); by default the one beside scrpack or in build/win64/bin");
    cmd->add_flag("-q,--quiet", options->quiet, "No progress line and no summary");
    cmd->callback([options, &outcome] { RunBuild(*options, outcome); });
}

}  // namespace scrpack
