/*
 * Registers the "extract" subcommand, which writes one package entry, inflated, to a file. Wanted
 * turns the index options and flags into the entry names PackageEntries reports, and exactly one
 * must result. RunExtract opens the file, reads the package and searches the entries for that
 * name. It then streams the match through ExtractEntry into an AtomicOutputFile, which is
 * committed only when the entry comes out at its full size.
 */
#include <memory>

#include "commands.h"
#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/interrupt.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/inspect/inspect.h"

namespace scrpack {

namespace {

struct ExtractOptions {
    std::string file;
    std::string output;
    // Record entries by index; -1 = not asked for.
    int item = -1, mask = -1, sound = -1, melody = -1;
    bool flashControl = false, preview = false, configBanner = false, exitBanner = false, logo = false,
         background = false;
};

// The entry names PackageEntries uses, for what the options ask.
std::vector<std::string> Wanted(const ExtractOptions& o) {
    std::vector<std::string> names;
    // For example, --item 2 alone gives {"item 2"}, which is the form compared against
    // NamedEntry::name.
    const std::pair<int, const char*> indexed[] = {{o.item, "item"}, {o.mask, "mask"}, {o.sound, "sound"}, {o.melody, "melody"}};
    for (const auto& [index, kind] : indexed) {
        if (index >= 0) names.push_back(std::string(kind) + " " + std::to_string(index));
    }
    const std::pair<bool, const char*> flags[] = {{o.flashControl, "flash-control"}, {o.preview, "preview"},
                                                  {o.configBanner, "config-banner"}, {o.exitBanner, "exit-banner"},
                                                  {o.logo, "logo"},                   {o.background, "background"}};
    for (const auto& [on, name] : flags) {
        if (on) names.push_back(name);
    }
    return names;
}

void RunExtract(const ExtractOptions& o, Outcome& outcome) {
    const std::vector<std::string> wanted = Wanted(o);
    // Both none and several are refused; --logo --preview, for instance, yields two names.
    if (wanted.size() != 1) return ReportError(outcome, "name exactly one entry to extract (see --help)");
    std::error_code error;
    const std::optional<package::InputFile> in = package::InputFile::Open(PathFromUtf8(o.file), error);
    // The file is opened before the InterruptGuard exists, so an open failure is reported plainly
    // with its error text.
    if (!in) return ReportError(outcome, "cannot open " + o.file + ": " + package::ErrorText(error));
    const InterruptGuard interrupt;
    try {
        for (const std::string& note : PrepareOutput(PathFromUtf8(o.output))) Note(note);
        const package::Package p = package::ReadPackage(*in);
        // A linear search by name; the first entry whose name matches is extracted.
        for (const NamedEntry& e : PackageEntries(p)) {
            if (e.name != wanted[0]) continue;
            // The output is created only once the entry is found, so a name with no match leaves
            // no file behind.
            AtomicOutputFile out(PathFromUtf8(o.output), &interrupt.requested());
            const package::ExtractResult r = package::ExtractEntry(*in, e.location, out.sink());
            // ThrowIfFailed runs first so that a sink write failure or a cancellation is reported
            // as itself through the catch below. Otherwise the short byte count is reported and
            // Commit is never reached.
            if (!r.complete) {
                out.ThrowIfFailed();
                return ReportError(outcome, e.name + " comes out with " + std::to_string(r.written) + " of " +
                                                std::to_string(e.location.size) + " bytes; nothing written");
            }
            out.Commit();
            return;
        }
        // Reached only when no entry carries the wanted name.
        ReportError(outcome, o.file + " has no " + wanted[0]);
    } catch (const package::PackageError& e) {
        ReportError(outcome, o.file + " is not a usable screen saver package: " + e.what());
    } catch (const std::exception& e) {
        ReportFailure(outcome, e);
    }
}

}  // namespace

void AddExtractCommand(CLI::App& app, Outcome& outcome) {
    auto o = std::make_shared<ExtractOptions>();
    CLI::App* cmd = app.add_subcommand("extract", "Write one entry of a screen saver to a file, inflated");
    cmd->add_option("file", o->file, "The screen saver (.scr)")->required();
    cmd->add_option("-o,--output", o->output, "The file to write")->required();
    cmd->add_option("--item", o->item, "Item N (from 0)")->check(CLI::NonNegativeNumber);
    cmd->add_option("--mask", o->mask, "Mask N (from 0)")->check(CLI::NonNegativeNumber);
    cmd->add_option("--sound", o->sound, "Enter sound N (from 0)")->check(CLI::NonNegativeNumber);
    cmd->add_option("--melody", o->melody, "Melody N (from 0)")->check(CLI::NonNegativeNumber);
    cmd->add_flag("--flash-control", o->flashControl, "The Flash control");
    cmd->add_flag("--preview", o->preview, "The preview picture");
    cmd->add_flag("--config-banner", o->configBanner, "The configuration-box banner");
    cmd->add_flag("--exit-banner", o->exitBanner, "The exit banner");
    cmd->add_flag("--logo", o->logo, "The logo");
    cmd->add_flag("--background", o->background, "The background picture");
    cmd->callback([o, &outcome] { RunExtract(*o, outcome); });
}

}  // namespace scrpack
