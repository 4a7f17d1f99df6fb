#pragma once
// The user's own playlist in the settings store: the sub-key "PlayList" of the settings key, string
// values "item0", "item1", ... each holding one full file path. Reading goes from item0 upward and
// ends at the first missing value; saving deletes the value after the last entry, so a shorter
// list never picks up stale entries.

#include <string>
#include <string_view>
#include <vector>

#include "common/settings/settings_store.h"

namespace playlist {

// "Software\Lumivista\<title>\PlayList" under the current user.
std::string PlayListKeyPath(std::string_view title);

// "item" + the index in decimal, without padding.
std::string PlayListValueName(size_t index);

// Writes item0 .. item(n-1) and deletes item(n).
void SaveCustomPlayList(const std::vector<std::string>& entries, settings::SettingsStore& store);

// The editor's list: empty values are left out.
std::vector<std::string> LoadCustomPlayList(const settings::SettingsStore& store);

// The playback list: an empty value stays as an empty entry (it plays as a missing file does).
std::vector<std::string> LoadCustomPlayListNoWindow(const settings::SettingsStore& store);

}  // namespace playlist
