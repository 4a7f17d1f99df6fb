/*
 * Checks how an own playlist is written to and read back from a settings store. Entries go into
 * values named item0, item1 and so on under a per-show key, and a save writes one value per entry
 * and removes the value just past the last one. Two readers then walk the values from item0 upward
 * until the first missing one. They differ only in how they treat empty or non-string values.
 */
#include "common/playlist/own_playlist.h"

#include <gtest/gtest.h>

#include "common/settings/memory_store.h"

namespace playlist {
namespace {

using settings::MemorySettingsStore;
using settings::StoredValue;
using List = std::vector<std::string>;

// The key path puts the show's name between a fixed prefix and PlayList. Value names are the index
// in plain decimal with no padding, so item10 follows item9.
TEST(OwnPlaylist, KeyAndValueNames) {
    EXPECT_EQ(PlayListKeyPath("Ocean Waves"), "Software\\Lumivista\\Ocean Waves\\PlayList");
    EXPECT_EQ(PlayListValueName(0), "item0");
    EXPECT_EQ(PlayListValueName(10), "item10");
}

// Removing item4 is enough to end the list, because both readers stop at the first gap. The older
// item5 and item6 stay in the store but are never reached.
TEST(OwnPlaylist, AShorterSaveEndsTheListWithoutTouchingLaterValues) {
    MemorySettingsStore store;
    SaveCustomPlayList({"1", "2", "3", "4", "5", "6", "7"}, store);
    SaveCustomPlayList({"a", "b", "c", "d"}, store);
    EXPECT_EQ(store.Read("item0"), StoredValue::String("a"));
    EXPECT_EQ(store.Read("item3"), StoredValue::String("d"));
    EXPECT_EQ(store.Read("item4"), std::nullopt);
    EXPECT_EQ(store.Read("item5"), StoredValue::String("6"));  // left, never read
    EXPECT_EQ(store.Read("item6"), StoredValue::String("7"));
    EXPECT_EQ(LoadCustomPlayList(store), (List{"a", "b", "c", "d"}));
    EXPECT_EQ(LoadCustomPlayListNoWindow(store), (List{"a", "b", "c", "d"}));

    // An empty save removes item0, which leaves both readers with nothing from the very first
    // value.
    SaveCustomPlayList({}, store);
    EXPECT_EQ(store.Read("item0"), std::nullopt);
    EXPECT_TRUE(LoadCustomPlayList(store).empty());
    EXPECT_TRUE(LoadCustomPlayListNoWindow(store).empty());
}

TEST(OwnPlaylist, BothReadersStopAtTheFirstGap) {
    MemorySettingsStore store;
    store.WriteString("item0", "C:\\m\\a.wav");
    store.WriteString("item1", "C:\\m\\b.wav");
    store.WriteString("item3", "C:\\m\\d.wav");
    EXPECT_EQ(LoadCustomPlayList(store), (List{"C:\\m\\a.wav", "C:\\m\\b.wav"}));
    EXPECT_EQ(LoadCustomPlayListNoWindow(store), (List{"C:\\m\\a.wav", "C:\\m\\b.wav"}));
}

// The editor's reader drops empty strings and non-string values. The playback reader keeps each of
// them as an empty entry in its place, so item3's integer shows up as a fourth entry.
TEST(OwnPlaylist, AnEmptyValueIsSkippedByTheEditorAndKeptForPlayback) {
    MemorySettingsStore store;
    store.WriteString("item0", "a.wav");
    store.WriteString("item1", "");
    store.WriteString("item2", "c.wav");
    store.Put("item3", StoredValue::Integer(5));  // not a string: an empty entry
    EXPECT_EQ(LoadCustomPlayList(store), (List{"a.wav", "c.wav"}));
    EXPECT_EQ(LoadCustomPlayListNoWindow(store), (List{"a.wav", "", "c.wav", ""}));
}

}  // namespace
}  // namespace playlist
