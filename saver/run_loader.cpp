#include "saver/run_loader.h"

#include "common/package/file_io.h"
#include "win/registry_store.h"

namespace saver {

namespace {

show::ExitSettings StoredExitSettings(const package::TSCFixedSizeInfo& t) {
    return {t.ExitMouseMove != 0, t.ExitMouseButton != 0, t.ExitKeyboard != 0, t.ExitESC != 0};
}

}  // namespace

void LoadRunConfig(const std::filesystem::path& program, LoadScope scope, RunConfig& run) {
    std::optional<package::InputFile> file = package::InputFile::Open(program);
    if (!file) throw package::PackageError("the program file cannot be opened");
    package::Package& p = run.package;
    p = package::ReadTrailer(*file);
    if (scope == LoadScope::kTrailer) {
        run.shown = p;
        return;
    }
    package::ReadStrings(*file, p);
    if (scope == LoadScope::kShow) {
        package::ReadRecordTables(*file, p);
        package::ReadMelodyTable(*file, p);
    }
    run.settings = settings::DefaultsFromPackage(p.Trailer, p.Strings);
    const std::string key = settings::SettingsKeyPath(p.Strings.Title);
    if (std::optional<win::RegistryStore> store = win::RegistryStore::OpenExisting(HKEY_CURRENT_USER, key))
        settings::ReadSettings(*store, run.settings);
    run.shown = p;
    settings::StoreInPackage(run.settings, run.shown.Trailer, run.shown.Strings);
    run.exits = show::ExitSettingsOfRun(StoredExitSettings(run.shown.Trailer), run.mode.StandaloneMode);
}

}  // namespace saver
