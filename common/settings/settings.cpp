/*
 * Drives every load and save from the descriptor tables, each row pairing a store name and value
 * type with a member of Settings and, for most of the sixteen, a member of the package records.
 * DefaultsFromPackage and StoreInPackage copy between Settings and the package; ReadSettings lays
 * stored values over whatever Settings already holds. WriteSettings writes the sixteen
 * unconditionally and the other rows only when they differ from a default-constructed Settings.
 * std::visit on the member pointer's type picks the int, bool or string conversion.
 */
#include "common/settings/settings.h"

namespace settings {

// A string Settings field must be paired with a TSCVarSizeInfo string, because DefaultsFromPackage
// and StoreInPackage reach it with std::get, which throws std::bad_variant_access on a mismatch.
const std::array<SettingDescriptor, kSettingCount> kSettingDescriptors{{
    {"Seconds", ValueType::Integer, &Settings::seconds, &package::TSCFixedSizeInfo::Seconds, Widget::SpinEdit, "edSeconds"},
    {"Stretch", ValueType::Integer, &Settings::stretch, &package::TSCFixedSizeInfo::Stretch, Widget::SizePosition, "gbSize"},
    {"DisplayOrder", ValueType::Integer, &Settings::displayOrder, &package::TSCFixedSizeInfo::DisplayOrder, Widget::OrderGroup, "gbOrder"},
    {"DesktopStart", ValueType::Boolean, &Settings::desktopStart, &package::TSCFixedSizeInfo::DesktopStart, Widget::CheckBox, "cbDesktop"},
    {"Loop", ValueType::Boolean, &Settings::loop, &package::TSCFixedSizeInfo::Loop, Widget::CheckBox, "cbLoop"},
    {"Mute", ValueType::Boolean, &Settings::mute, &package::TSCFixedSizeInfo::Mute, Widget::CheckBox, "cbMute"},
    {"ShuffleMelody", ValueType::Boolean, &Settings::shuffleMelody, &package::TSCFixedSizeInfo::ShuffleMelody, Widget::CheckBox, "cbShuffle"},
    {"Effect", ValueType::String, &Settings::effect, &package::TSCVarSizeInfo::EffectList, Widget::EffectList, "lbEffects"},
    {"EffectSpeed", ValueType::Integer, &Settings::effectSpeed, &package::TSCFixedSizeInfo::EffectSpeed, Widget::TrackBar, "tbEffectSpeed"},
    {"PlayOneRandom", ValueType::Boolean, &Settings::playOneRandom, &package::TSCFixedSizeInfo::PlayOneRandom, Widget::CheckBox, "cbPlayOneRandom"},
    {"ExitMouseMove", ValueType::Boolean, &Settings::exitMouseMove, &package::TSCFixedSizeInfo::ExitMouseMove, Widget::CheckBox, "cbExitMouseMove"},
    {"ExitMouseButton", ValueType::Boolean, &Settings::exitMouseButton, &package::TSCFixedSizeInfo::ExitMouseButton, Widget::CheckBox, "cbExitMouseButton"},
    {"ExitKeyboard", ValueType::Boolean, &Settings::exitKeyboard, &package::TSCFixedSizeInfo::ExitKeyboard, Widget::CheckBox, "cbExitKeyboard"},
    {"ExitESC", ValueType::Boolean, &Settings::exitEsc, &package::TSCFixedSizeInfo::ExitESC, Widget::CheckBox, "cbExitEscape"},
    {"UseCustomPlaylist", ValueType::Boolean, &Settings::useCustomPlaylist, std::monostate{}, Widget::RadioButton, "rbPlayMyOwn"},
    {"DisableTwoMonitors", ValueType::Boolean, &Settings::disableTwoMonitors, &package::TSCFixedSizeInfo::DisableTwoMonitors, Widget::CheckBox, "cbDisableDualMonitor"},
}};

// Both default to false, so each is stored only while the user has it switched on.
const std::array<SettingDescriptor, kLaterChoiceCount> kLaterChoiceDescriptors{{
    {"StartAfresh", ValueType::Boolean, &Settings::startAfresh, std::monostate{}, Widget::CheckBox, "cbStartAfresh"},
    {"ResumeSequential", ValueType::Boolean, &Settings::resumeSequential, std::monostate{}, Widget::CheckBox, "cbResume"},
}};

// Set in their own dialog, not in the configuration box; the control names are the dialog's.
const std::array<SettingDescriptor, kFrameChoiceCount> kFrameChoiceDescriptors{{
    {"Drift", ValueType::Integer, &Settings::drift, std::monostate{}, Widget::CheckBox, "cbDrift"},
    {"DriftStrength", ValueType::Integer, &Settings::driftStrength, std::monostate{}, Widget::CheckBox, "cbStrongDrift"},
    {"BlurFill", ValueType::Integer, &Settings::blurFill, std::monostate{}, Widget::CheckBox, "cbBlurFill"},
    {"PortraitPairs", ValueType::Integer, &Settings::portraitPairs, std::monostate{}, Widget::CheckBox, "cbPortraitPairs"},
}};

// With no package value, a fresh installation starts from the Settings default of false.
const std::array<SettingDescriptor, kPowerChoiceCount> kPowerChoiceDescriptors{{
    {"HalfRateOnBattery", ValueType::Boolean, &Settings::halfRateOnBattery, std::monostate{}, Widget::CheckBox, "cbHalfRateOnBattery"},
}};

std::string SettingsKeyPath(std::string_view title) {
    // A title "Aurora" gives Software\Lumivista\Aurora; the doubled backslash in the literal is
    // one character.
    return "Software\\Lumivista\\" + std::string(title);
}

namespace {

StoredValue::Type StoredTypeOf(ValueType type) {
    // Booleans share the integer type, so a boolean stored as a string fails the type check in
    // ReadOne.
    return type == ValueType::String ? StoredValue::Type::String : StoredValue::Type::Integer;
}

struct Assign {
    const StoredValue& value;
    Settings& settings;
    void operator()(int32_t Settings::*m) const { settings.*m = value.integer; }
    // Any nonzero stored integer reads as true, so 2 gives true.
    void operator()(bool Settings::*m) const { settings.*m = value.integer != 0; }
    void operator()(std::string Settings::*m) const { settings.*m = value.text; }
};

struct Write {
    const SettingDescriptor& d;
    const Settings& settings;
    SettingsStore& store;
    void operator()(int32_t Settings::*m) const { store.WriteInteger(d.name, settings.*m); }
    // Booleans always go out as 1 or 0, whatever they were read from.
    void operator()(bool Settings::*m) const { store.WriteInteger(d.name, settings.*m ? 1 : 0); }
    void operator()(std::string Settings::*m) const { store.WriteString(d.name, settings.*m); }
};

}  // namespace

namespace {

// Package booleans are bytes, stored settings integers: anything not 0 is true.
struct FromPackage {
    const package::TSCFixedSizeInfo& trailer;
    const package::TSCVarSizeInfo& strings;
    // Byte fields widen to int32_t; any other alternative yields 0.
    int32_t Integer(const PackageField& f) const {
        if (auto m = std::get_if<int32_t package::TSCFixedSizeInfo::*>(&f)) return trailer.**m;
        if (auto m = std::get_if<uint8_t package::TSCFixedSizeInfo::*>(&f)) return trailer.**m;
        return 0;
    }
};

}  // namespace

Settings DefaultsFromPackage(const package::TSCFixedSizeInfo& trailer, const package::TSCVarSizeInfo& strings) {
    Settings s;
    const FromPackage from{trailer, strings};
    for (const auto& d : kSettingDescriptors) {
        // Rows without a package value, here UseCustomPlaylist, keep their Settings default.
        if (std::holds_alternative<std::monostate>(d.packageField)) continue;
        if (auto m = std::get_if<std::string Settings::*>(&d.field)) {
            s.**m = strings.*std::get<std::string package::TSCVarSizeInfo::*>(d.packageField);
        } else if (auto m = std::get_if<bool Settings::*>(&d.field)) {
            // A package byte of 2 still gives true, since only 0 is false.
            s.**m = from.Integer(d.packageField) != 0;
        } else {
            s.*std::get<int32_t Settings::*>(d.field) = from.Integer(d.packageField);
        }
    }
    return s;
}

void StoreInPackage(const Settings& s, package::TSCFixedSizeInfo& trailer, package::TSCVarSizeInfo& strings) {
    for (const auto& d : kSettingDescriptors) {
        // String fields yield 0 here; that value is not used, because their package member is a
        // string and takes the third branch.
        const int32_t value = std::visit(
            [&](auto m) -> int32_t {
                using M = decltype(m);
                if constexpr (std::is_same_v<M, int32_t Settings::*>) return s.*m;
                else if constexpr (std::is_same_v<M, bool Settings::*>) return s.*m ? 1 : 0;
                else return 0;
            },
            d.field);
        if (auto m = std::get_if<int32_t package::TSCFixedSizeInfo::*>(&d.packageField)) trailer.**m = value;
        if (auto m = std::get_if<uint8_t package::TSCFixedSizeInfo::*>(&d.packageField)) trailer.**m = uint8_t(value);
        // A monostate row matches none of the three branches, so the package keeps its own value
        // for it.
        if (auto m = std::get_if<std::string package::TSCVarSizeInfo::*>(&d.packageField))
            strings.**m = s.*std::get<std::string Settings::*>(d.field);
    }
}

namespace {

void ReadOne(const SettingDescriptor& d, const SettingsStore& store, Settings& settings) {
    std::optional<StoredValue> value = store.Read(d.name);
    // A missing value leaves the field as `settings` already had it.
    if (!value) return;
    // A value of type Other matches no setting and always throws; the exception stops the walk, so
    // rows read earlier keep their new values and later ones their old.
    if (value->type != StoredTypeOf(d.type))
        throw SettingsError("stored value \"" + std::string(d.name) + "\" has the wrong type");
    std::visit(Assign{*value, settings}, d.field);
}

bool SameField(const SettingDescriptor& d, const Settings& a, const Settings& b) {
    // Compares the one member the descriptor names, whatever its type.
    return std::visit([&](auto m) { return a.*m == b.*m; }, d.field);
}

}  // namespace

void ReadSettings(const SettingsStore& store, Settings& settings) {
    // Rows are read in table order: the sixteen, then the later, photo-frame and power choices.
    for (const auto& d : kSettingDescriptors) ReadOne(d, store, settings);
    for (const auto& d : kLaterChoiceDescriptors) ReadOne(d, store, settings);
    for (const auto& d : kFrameChoiceDescriptors) ReadOne(d, store, settings);
    for (const auto& d : kPowerChoiceDescriptors) ReadOne(d, store, settings);
}

void WriteSettings(const Settings& settings, SettingsStore& store) {
    // Each of the sixteen is written even when it equals its default.
    for (const auto& d : kSettingDescriptors) std::visit(Write{d, settings, store}, d.field);
    // The comparison point is the built-in default: drift -1 deletes "Drift", while drift 0 writes
    // 0.
    const Settings defaults;
    auto writeAwayFromDefault = [&](const SettingDescriptor& d) {
        if (SameField(d, settings, defaults)) {
            // Deleting on equality removes a value written earlier once the user returns the
            // choice to its default.
            store.Delete(d.name);
        } else {
            std::visit(Write{d, settings, store}, d.field);
        }
    };
    for (const auto& d : kLaterChoiceDescriptors) writeAwayFromDefault(d);
    for (const auto& d : kFrameChoiceDescriptors) writeAwayFromDefault(d);
    for (const auto& d : kPowerChoiceDescriptors) writeAwayFromDefault(d);
}

}  // namespace settings
