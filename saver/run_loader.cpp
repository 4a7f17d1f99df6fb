/*
 * Opens the program file and reads the package in stages as far as the scope asks: the trailer
 * alone, or the strings with the record tables, melody table and photo-frame entry for the show,
 * or the strings with a guarded photo-frame read for the configuration box. It then lays the
 * user's registry settings over the package defaults, writes them into a copy of the package that
 * the show reads, and derives the exit rules.
 */
#include "saver/run_loader.h"

#include "common/debug_output.h"
#include "common/package/file_io.h"
#include "win/registry_store.h"

namespace saver {

namespace {

show::ExitSettings StoredExitSettings(const package::TSCFixedSizeInfo& t) {
    // Each stored flag counts as set when it is nonzero.
    return {t.ExitMouseMove != 0, t.ExitMouseButton != 0, t.ExitKeyboard != 0, t.ExitESC != 0};
}

// The configuration box reads no record tables: they are read here for the entry alone, and a
// package whose tables do not read still opens its box, as it always did, without photo-frame
// defaults.
std::optional<package::FrameOptions> FrameOptionsForBox(const package::ByteSource& file, package::Package p) {
    // `p` arrives by value, so the tables read here never change run.package.
    try {
        package::ReadRecordTables(file, p);
        return package::ReadFrameOptions(file, p);
    } catch (const std::exception&) {
        common::TraceCaughtException("photo-frame entry");
        return std::nullopt;
    }
}

}  // namespace

void LoadRunConfig(const common::FilePath& program, LoadScope scope, RunConfig& run) {
    std::optional<package::InputFile> file = package::InputFile::Open(program);
    // A program file that cannot be opened throws; nothing in `run` is filled.
    if (!file) throw package::PackageError("the program file cannot be opened");
    package::Package& p = run.package;
    p = package::ReadTrailer(*file);
    // Trailer scope leaves settings, exits and frame untouched; shown is the plain package.
    if (scope == LoadScope::kTrailer) {
        run.shown = p;
        return;
    }
    package::ReadStrings(*file, p);
    // In the show scope a read failure throws to the caller, unlike the box path.
    if (scope == LoadScope::kShow) {
        package::ReadRecordTables(*file, p);
        package::ReadMelodyTable(*file, p);
        run.frame = package::ReadFrameOptions(*file, p);
    } else {
        run.frame = FrameOptionsForBox(*file, p);
    }
    run.settings = settings::DefaultsFromPackage(p.Trailer, p.Strings);
    const std::string key = settings::SettingsKeyPath(p.Strings.Title);
    // With no stored key the package defaults stand.
    if (std::optional<win::RegistryStore> store = win::RegistryStore::OpenExisting(HKEY_CURRENT_USER, key))
        settings::ReadSettings(*store, run.settings);
    run.shown = p;
    settings::StoreInPackage(run.settings, run.shown.Trailer, run.shown.Strings);
    // The exit rules come from the shown trailer, so the user's stored choices apply, with the
    // stand-alone mode passed along.
    run.exits = show::ExitSettingsOfRun(StoredExitSettings(run.shown.Trailer), run.mode.StandaloneMode);
}

}  // namespace saver
