#include "common/settings/settings.h"

namespace settings {

const std::array<SettingDescriptor, kSettingCount> kSettingDescriptors{{
    {"Seconds", ValueType::Integer, &Settings::seconds, Widget::SpinEdit, "edSeconds"},
    {"Stretch", ValueType::Integer, &Settings::stretch, Widget::SizePosition, "gbSize"},
    {"DisplayOrder", ValueType::Integer, &Settings::displayOrder, Widget::OrderGroup, "gbOrder"},
    {"DesktopStart", ValueType::Boolean, &Settings::desktopStart, Widget::CheckBox, "cbDesktop"},
    {"Loop", ValueType::Boolean, &Settings::loop, Widget::CheckBox, "cbLoop"},
    {"Mute", ValueType::Boolean, &Settings::mute, Widget::CheckBox, "cbMute"},
    {"ShuffleMelody", ValueType::Boolean, &Settings::shuffleMelody, Widget::CheckBox, "cbShuffle"},
    {"Effect", ValueType::String, &Settings::effect, Widget::EffectList, "lbEffects"},
    {"EffectSpeed", ValueType::Integer, &Settings::effectSpeed, Widget::TrackBar, "tbEffectSpeed"},
    {"PlayOneRandom", ValueType::Boolean, &Settings::playOneRandom, Widget::CheckBox, "cbPlayOneRandom"},
    {"ExitMouseMove", ValueType::Boolean, &Settings::exitMouseMove, Widget::CheckBox, "cbExitMouseMove"},
    {"ExitMouseButton", ValueType::Boolean, &Settings::exitMouseButton, Widget::CheckBox, "cbExitMouseButton"},
    {"ExitKeyboard", ValueType::Boolean, &Settings::exitKeyboard, Widget::CheckBox, "cbExitKeyboard"},
    {"ExitESC", ValueType::Boolean, &Settings::exitEsc, Widget::CheckBox, "cbExitEscape"},
    {"UseCustomPlaylist", ValueType::Boolean, &Settings::useCustomPlaylist, Widget::RadioButton, "rbPlayMyOwn"},
    {"DisableTwoMonitors", ValueType::Boolean, &Settings::disableTwoMonitors, Widget::CheckBox, "cbDisableDualMonitor"},
}};

std::string SettingsKeyPath(std::string_view title) {
    return "Software\\Lumivista\\" + std::string(title);
}

namespace {

StoredValue::Type StoredTypeOf(ValueType type) {
    return type == ValueType::String ? StoredValue::Type::String : StoredValue::Type::Integer;
}

struct Assign {
    const StoredValue& value;
    Settings& settings;
    void operator()(int32_t Settings::*m) const { settings.*m = value.integer; }
    void operator()(bool Settings::*m) const { settings.*m = value.integer != 0; }
    void operator()(std::string Settings::*m) const { settings.*m = value.text; }
};

struct Write {
    const SettingDescriptor& d;
    const Settings& settings;
    SettingsStore& store;
    void operator()(int32_t Settings::*m) const { store.WriteInteger(d.name, settings.*m); }
    void operator()(bool Settings::*m) const { store.WriteInteger(d.name, settings.*m ? 1 : 0); }
    void operator()(std::string Settings::*m) const { store.WriteString(d.name, settings.*m); }
};

}  // namespace

void ReadSettings(const SettingsStore& store, Settings& settings) {
    for (const auto& d : kSettingDescriptors) {
        std::optional<StoredValue> value = store.Read(d.name);
        if (!value) continue;
        if (value->type != StoredTypeOf(d.type))
            throw SettingsError("stored value \"" + std::string(d.name) + "\" has the wrong type");
        std::visit(Assign{*value, settings}, d.field);
    }
}

void WriteSettings(const Settings& settings, SettingsStore& store) {
    for (const auto& d : kSettingDescriptors) std::visit(Write{d, settings, store}, d.field);
}

}  // namespace settings
