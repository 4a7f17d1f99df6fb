/*
 * Tests the settings layer, which copies a Settings struct to and from a key/value store and to
 * and from a package's trailer and strings. Each test fills a MemorySettingsStore, either directly
 * or through WriteSettings, then reads it back with ReadSettings and compares whole structs.
 * WriteSettings always stores sixteen values. It writes the later optional choices (the two resume
 * flags, the four photo-frame choices and the battery choice) only when they are away from their
 * defaults, and it deletes their keys once they return to those defaults. A value of the wrong
 * type on any key makes the whole read throw SettingsError. DefaultsFromPackage and StoreInPackage
 * map the same fields onto the package structures in both directions.
 */
#include "common/settings/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "common/settings/memory_store.h"

namespace {

using settings::MemorySettingsStore;
using settings::ReadSettings;
using settings::Settings;
using settings::SettingsError;
using settings::StoredValue;
using settings::WriteSettings;

// Every field away from its default, so a write/read that drops one shows.
Settings Unusual() {
    // Fields that are not set here, such as startAfresh, drift or halfRateOnBattery, keep their
    // defaults. Because of that, the other tests can expect exactly sixteen stored values from
    // this struct.
    Settings s;
    s.seconds = 42;
    s.stretch = 5;
    s.displayOrder = 2;
    s.desktopStart = true;
    s.loop = false;
    s.mute = true;
    s.shuffleMelody = true;
    // The length is passed explicitly, so the string holds exactly these three bytes whatever they
    // are.
    s.effect = std::string("\x01\x05\x78", 3);
    s.effectSpeed = 9;
    s.playOneRandom = true;
    s.exitMouseMove = false;
    s.exitMouseButton = false;
    s.exitKeyboard = false;
    s.exitEsc = true;
    s.useCustomPlaylist = true;
    s.disableTwoMonitors = true;
    return s;
}

// Checks the descriptor table that drives both reading and writing. Every name must be unique, and
// every declared ValueType must match the member-pointer alternative held in the descriptor's
// field variant.
TEST(SettingsTable, NamesAreUniqueAndTypesMatchFields) {
    std::set<std::string_view> names;
    for (const auto& d : settings::kSettingDescriptors) {
        // insert returns false in .second when the name is already in the set, so a duplicate
        // fails here and is reported by its name.
        EXPECT_TRUE(names.insert(d.name).second) << d.name;
        // A descriptor declaring Integer while pointing at a bool or string member, or any other
        // mismatch, leaves all three clauses false.
        const bool typeMatches =
            (d.type == settings::ValueType::Integer && std::holds_alternative<int32_t Settings::*>(d.field)) ||
            (d.type == settings::ValueType::Boolean && std::holds_alternative<bool Settings::*>(d.field)) ||
            (d.type == settings::ValueType::String && std::holds_alternative<std::string Settings::*>(d.field));
        EXPECT_TRUE(typeMatches) << d.name;
    }
}

// Booleans are stored as Integer 0 or 1, never as a type of their own, and the effect is stored as
// a String.
TEST(Settings, WriteStoresAllSixteenWithTheirTypes) {
    MemorySettingsStore store;
    WriteSettings(Unusual(), store);
    const std::pair<const char*, StoredValue> want[] = {
        {"Seconds", StoredValue::Integer(42)},
        {"Stretch", StoredValue::Integer(5)},
        {"DisplayOrder", StoredValue::Integer(2)},
        {"DesktopStart", StoredValue::Integer(1)},
        {"Loop", StoredValue::Integer(0)},
        {"Mute", StoredValue::Integer(1)},
        {"ShuffleMelody", StoredValue::Integer(1)},
        {"Effect", StoredValue::String(std::string("\x01\x05\x78", 3))},
        {"EffectSpeed", StoredValue::Integer(9)},
        {"PlayOneRandom", StoredValue::Integer(1)},
        {"ExitMouseMove", StoredValue::Integer(0)},
        {"ExitMouseButton", StoredValue::Integer(0)},
        {"ExitKeyboard", StoredValue::Integer(0)},
        {"ExitESC", StoredValue::Integer(1)},
        {"UseCustomPlaylist", StoredValue::Integer(1)},
        {"DisableTwoMonitors", StoredValue::Integer(1)},
    };
    // The size check proves that nothing beyond these sixteen keys was written, so optional
    // choices left at their defaults add no keys.
    EXPECT_EQ(store.values().size(), std::size(want));
    for (const auto& [name, value] : want) EXPECT_EQ(store.Read(name), value) << name;
}

// Both flags default to false; each row lists the keys that must hold 1 after the write.
TEST(Settings, LaterChoicesAreStoredOnlyAwayFromTheirDefaults) {
    struct Row { bool startAfresh; bool resumeSequential; std::vector<std::string_view> stored; };
    const Row rows[] = {
        {false, false, {}},
        {true, false, {"StartAfresh"}},
        {false, true, {"ResumeSequential"}},
        {true, true, {"StartAfresh", "ResumeSequential"}},
    };
    for (const Row& r : rows) {
        // A key that held both: a choice back at its default is removed, not left behind.
        MemorySettingsStore store;
        // Both keys are seeded with 1 so that a row setting a flag back to false shows the key
        // being deleted rather than kept.
        store.WriteInteger("StartAfresh", 1);
        store.WriteInteger("ResumeSequential", 1);
        Settings s = Unusual();
        s.startAfresh = r.startAfresh;
        s.resumeSequential = r.resumeSequential;
        WriteSettings(s, store);
        // The count is the sixteen fixed values plus the listed keys; for example, the row {true,
        // false} expects 17.
        EXPECT_EQ(store.values().size(), 16 + r.stored.size());
        for (std::string_view name : r.stored) EXPECT_EQ(store.Read(name), StoredValue::Integer(1)) << name;
        Settings read;
        ReadSettings(store, read);
        // The read starts from a default Settings, so a deleted key reads back as the default
        // false and still matches.
        EXPECT_EQ(read, s) << r.startAfresh << r.resumeSequential;
    }
    // A String where an Integer belongs fails the read even on an optional key.
    MemorySettingsStore wrong;
    wrong.WriteString("StartAfresh", "1");
    Settings read;
    EXPECT_THROW(ReadSettings(wrong, read), SettingsError);
}

TEST(Settings, PhotoFrameChoicesAreStoredOnlyOnceTheUserMadeThem) {
    struct Row {
        int32_t drift, strength, fill, pairs;
        std::vector<std::pair<std::string_view, int32_t>> stored;
    };
    // -1 means the user never made the choice; 0 is a real choice and is stored.
    const Row rows[] = {
        {-1, -1, -1, -1, {}},  // never chosen: the package decides, the key holds nothing new
        {0, 1, 0, 0, {{"Drift", 0}, {"DriftStrength", 1}, {"BlurFill", 0}, {"PortraitPairs", 0}}},
        {1, 2, 1, 1, {{"Drift", 1}, {"DriftStrength", 2}, {"BlurFill", 1}, {"PortraitPairs", 1}}},
        {1, -1, -1, 1, {{"Drift", 1}, {"PortraitPairs", 1}}},
    };
    for (const Row& r : rows) {
        // A key that held every one: a choice given back to the package is removed.
        MemorySettingsStore store;
        // Every photo-frame key is seeded with 1, so a field set to -1 must have its key deleted.
        for (std::string_view name : {"Drift", "DriftStrength", "BlurFill", "PortraitPairs"}) store.WriteInteger(name, 1);
        Settings s = Unusual();
        s.drift = r.drift;
        s.driftStrength = r.strength;
        s.blurFill = r.fill;
        s.portraitPairs = r.pairs;
        WriteSettings(s, store);
        // For example, the row {1, -1, -1, 1} stores Drift and PortraitPairs only, giving 16 + 2 =
        // 18 values.
        EXPECT_EQ(store.values().size(), 16 + r.stored.size()) << r.drift;
        // Each stored integer equals the field itself, 0 included, unlike the -1 that stores
        // nothing.
        for (const auto& [name, value] : r.stored) EXPECT_EQ(store.Read(name), StoredValue::Integer(value)) << name;
        Settings read;
        ReadSettings(store, read);
        EXPECT_EQ(read, s) << r.drift << r.strength << r.fill << r.pairs;
    }
    MemorySettingsStore wrong;
    // Any of the photo-frame keys holding a String makes the read throw.
    wrong.WriteString("BlurFill", "1");
    Settings read;
    EXPECT_THROW(ReadSettings(wrong, read), SettingsError);
}

// The battery choice defaults to false: true stores Integer 1, and false deletes the key.
TEST(Settings, PowerChoiceIsStoredOnlyAwayFromItsDefault) {
    for (const bool half : {false, true}) {
        // A key that held it: back at its default the value is removed, not left behind.
        MemorySettingsStore store;
        store.WriteInteger("HalfRateOnBattery", 1);
        Settings s = Unusual();
        s.halfRateOnBattery = half;
        WriteSettings(s, store);
        EXPECT_EQ(store.values().size(), half ? 17u : 16u);
        // Read returns an optional, empty for a deleted key, so both branches are wrapped as
        // optionals to compare.
        EXPECT_EQ(store.Read("HalfRateOnBattery"), half ? std::optional(StoredValue::Integer(1)) : std::nullopt);
        Settings read;
        ReadSettings(store, read);
        EXPECT_EQ(read, s) << half;
    }
    MemorySettingsStore wrong;
    wrong.WriteString("HalfRateOnBattery", "1");
    Settings read;
    EXPECT_THROW(ReadSettings(wrong, read), SettingsError);
}

// Every field of Unusual, effect bytes included, survives a write followed by a read.
TEST(Settings, ReadBackGivesWhatWasWritten) {
    MemorySettingsStore store;
    WriteSettings(Unusual(), store);
    Settings read;
    ReadSettings(store, read);
    EXPECT_EQ(read, Unusual());
}

// ReadSettings overwrites only the fields whose keys are present. Every other field keeps whatever
// the struct held before the call.
TEST(Settings, MissingValuesKeepTheDefaults) {
    MemorySettingsStore store;
    store.WriteInteger("Seconds", 90);  // out of the box's range: kept as stored
    store.WriteInteger("Loop", 0);
    // An empty string is a stored value, so it clears the effect rather than counting as missing.
    store.WriteString("Effect", "");
    Settings defaults = Unusual();
    // loop is set to true so that the stored 0 visibly changes it.
    defaults.loop = true;
    // read is seeded with the defaults, because ReadSettings fills only the keys it finds.
    Settings read = defaults;
    ReadSettings(store, read);

    Settings want = defaults;
    want.seconds = 90;
    want.loop = false;
    want.effect.clear();
    EXPECT_EQ(read, want);
}

// A Boolean field reads any non-zero integer as true, -7 included.
TEST(Settings, NonZeroIntegerIsTrue) {
    MemorySettingsStore store;
    store.WriteInteger("Mute", -7);
    Settings s;
    ReadSettings(store, s);
    EXPECT_TRUE(s.mute);
}

// Each row puts one value of the wrong type under one key. A value of type Other fails as well.
TEST(Settings, WrongTypeFailsTheRead) {
    const std::pair<const char*, StoredValue> rows[] = {
        {"Seconds", StoredValue::String("5")},
        {"Loop", StoredValue::String("1")},
        {"Effect", StoredValue::Integer(3)},
        {"DisableTwoMonitors", StoredValue{StoredValue::Type::Other, 0, "\x01"}},
    };
    for (const auto& [name, value] : rows) {
        MemorySettingsStore store;
        // Put stores a raw StoredValue, bypassing the typed writers, so any type can sit under any
        // name.
        store.Put(name, value);
        Settings s;
        EXPECT_THROW(ReadSettings(store, s), SettingsError) << name;
    }
}

// DefaultsFromPackage takes the integer fields from the fixed-size trailer and the effect from
// EffectList in the strings; StoreInPackage writes them back.
TEST(Settings, DefaultsComeFromThePackageAndGoBackThere) {
    package::TSCFixedSizeInfo trailer;
    package::TSCVarSizeInfo strings;
    trailer.Seconds = 42;
    trailer.Stretch = 5;
    trailer.DisplayOrder = 2;
    trailer.DesktopStart = 1;
    trailer.Loop = 0;
    trailer.Mute = 1;
    trailer.ShuffleMelody = 1;
    strings.EffectList = std::string("\x01\x05\x78", 3);
    trailer.EffectSpeed = 9;
    trailer.PlayOneRandom = 1;
    trailer.ExitMouseMove = 0;
    trailer.ExitMouseButton = 0;
    trailer.ExitKeyboard = 0;
    trailer.ExitESC = 1;
    trailer.DisableTwoMonitors = 1;

    Settings want = Unusual();
    want.useCustomPlaylist = false;  // no package value: the box's designed choice
    EXPECT_EQ(settings::DefaultsFromPackage(trailer, strings), want);

    package::TSCFixedSizeInfo trailerBack;
    package::TSCVarSizeInfo stringsBack;
    trailerBack.ItemCount = 7;  // not a setting: left alone
    settings::StoreInPackage(want, trailerBack, stringsBack);
    // The same ItemCount is set on the original so that the two whole structs can be compared.
    trailer.ItemCount = 7;
    // Whole-struct equality shows that StoreInPackage writes every setting field set above and
    // changes ItemCount in no way.
    EXPECT_EQ(trailerBack, trailer);
    EXPECT_EQ(stringsBack, strings);
}

TEST(Settings, KeyPathCarriesTheTitle) {
    // The title is appended to a fixed key prefix after a backslash.
    EXPECT_EQ(settings::SettingsKeyPath("Ocean Views"), "Software\\Lumivista\\Ocean Views");
}

}  // namespace
