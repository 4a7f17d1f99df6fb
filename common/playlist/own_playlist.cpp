/*
 * Reads and writes the user's playlist as numbered string values in a settings store. ReadEntries
 * is shared by both loaders, which differ only in whether empty values are kept. Saving writes the
 * values in order and clears the one right after the new end, which is where reading stops.
 */
#include "common/playlist/own_playlist.h"

#include <optional>

#include "common/debug_output.h"
#include "common/settings/settings.h"

namespace playlist {

namespace {

// Every value up to the first missing one. A value that is not a string counts as an empty entry.
std::vector<std::string> ReadEntries(const settings::SettingsStore& store) {
    std::vector<std::string> entries;
    // Reading stops at the first gap: with item0, item1 and item3 present, two entries come back
    // and item3 is never seen.
    for (size_t k = 0;; ++k) {
        const std::string name = PlayListValueName(k);
        const std::optional<settings::StoredValue> value = store.Read(name);
        if (!value) break;
        if (value->type != settings::StoredValue::Type::String) {
            common::DebugOutput("playlist value " + name + " is not a string; read as empty");
            // The non-string value keeps its place as an empty entry, so later indexes do not
            // shift.
            entries.emplace_back();
            continue;
        }
        entries.push_back(value->text);
    }
    return entries;
}

}  // namespace

std::string PlayListKeyPath(std::string_view title) { return settings::SettingsKeyPath(title) + "\\PlayList"; }

std::string PlayListValueName(size_t index) { return "item" + std::to_string(index); }

void SaveCustomPlayList(const std::vector<std::string>& entries, settings::SettingsStore& store) {
    for (size_t i = 0; i < entries.size(); ++i) store.WriteString(PlayListValueName(i), entries[i]);
    const std::string after = PlayListValueName(entries.size());
    // Only item(n) is deleted. Saving 2 entries over 5 leaves item3 and item4 in the store, but no
    // read gets past the missing item2.
    if (store.Read(after)) store.Delete(after);
}

std::vector<std::string> LoadCustomPlayList(const settings::SettingsStore& store) {
    std::vector<std::string> shown;
    // Empty entries are dropped, so the editor list can be shorter than the stored one.
    for (std::string& entry : ReadEntries(store)) {
        if (!entry.empty()) shown.push_back(std::move(entry));
    }
    return shown;
}

std::vector<std::string> LoadCustomPlayListNoWindow(const settings::SettingsStore& store) { return ReadEntries(store); }

}  // namespace playlist
