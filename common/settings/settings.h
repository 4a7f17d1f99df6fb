#pragma once
// The sixteen user choices of a screen saver and the one table that describes them.
//
// The package gives every default; stored values replace them when the program starts; the
// configuration box shows them and writes all of them back when it closes. Every consumer (reading
// over the defaults, writing, the box's controls) walks the same table, so a setting is added in
// one place.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "common/package/records.h"
#include "common/settings/settings_store.h"

namespace settings {

struct Settings {
    int32_t seconds = 5;
    int32_t stretch = 0;        // size-and-position code, see choice_rules.h
    int32_t displayOrder = 0;   // 0 sequential, 1 random, 2 shuffle
    bool desktopStart = false;
    bool loop = true;
    bool mute = false;
    bool shuffleMelody = false;
    std::string effect;         // one character per chosen effect, its code the effect number 1..120
    int32_t effectSpeed = 4;
    bool playOneRandom = false;
    bool exitMouseMove = true;
    bool exitMouseButton = true;
    bool exitKeyboard = true;
    bool exitEsc = false;
    bool useCustomPlaylist = false;
    bool disableTwoMonitors = false;
    // Whether a show picks up where the previous run stopped: random and shuffled shows do unless
    // the user starts afresh; a sequential show only when asked to resume.
    bool startAfresh = false;
    bool resumeSequential = false;
    // The photo frame. -1 leaves a choice to the package (whose items may then choose for
    // themselves); any other value is the user's own, made in the "Photo frame" dialog.
    int32_t drift = -1;          // 0 off, 1 on
    int32_t driftStrength = -1;  // 1 gentle, 2 strong
    int32_t blurFill = -1;       // 0 off, 1 on
    int32_t portraitPairs = -1;  // 0 off, 1 on
    // Transitions at half their frame rate while the computer runs on battery.
    bool halfRateOnBattery = false;

    bool operator==(const Settings&) const = default;
};

// How a value is stored: integers (booleans are integers 0/1) or strings.
enum class ValueType { Integer, Boolean, String };

// Which kind of control shows a setting in the configuration box.
enum class Widget {
    SpinEdit,        // edit with up-down, range kSecondsMin..kSecondsMax
    SizePosition,    // the size and position radio groups together
    OrderGroup,      // the three order radio buttons
    CheckBox,
    RadioButton,     // one radio button of a pair; checked = true
    EffectList,      // the effect check list
    TrackBar,
};

using Field = std::variant<int32_t Settings::*, bool Settings::*, std::string Settings::*>;

// The package value that gives the default; monostate for a choice the package does not carry.
using PackageField = std::variant<std::monostate, int32_t package::TSCFixedSizeInfo::*,
                                  uint8_t package::TSCFixedSizeInfo::*, std::string package::TSCVarSizeInfo::*>;

struct SettingDescriptor {
    std::string_view name;     // value name in the store
    ValueType type;
    Field field;
    PackageField packageField;
    Widget widget;
    std::string_view control;  // name of the configuration-box control that shows it
};

inline constexpr size_t kSettingCount = 16;

// In store order: reading and writing walk it front to back.
extern const std::array<SettingDescriptor, kSettingCount> kSettingDescriptors;

// Choices that came after the sixteen. They are stored only while they differ from their defaults
// (and removed when they return to them), so a key written by a box left alone holds exactly the
// values it always held.
inline constexpr size_t kLaterChoiceCount = 2;
extern const std::array<SettingDescriptor, kLaterChoiceCount> kLaterChoiceDescriptors;

// The photo-frame choices, stored by the same rule as the later choices: a user who never made
// them has none of these values, and the package decides.
inline constexpr size_t kFrameChoiceCount = 4;
extern const std::array<SettingDescriptor, kFrameChoiceCount> kFrameChoiceDescriptors;

// The power choice of the "Photo frame" dialog, stored by the same rule as the later choices.
inline constexpr size_t kPowerChoiceCount = 1;
extern const std::array<SettingDescriptor, kPowerChoiceCount> kPowerChoiceDescriptors;

// "Software\Lumivista\<title>" under the current user.
std::string SettingsKeyPath(std::string_view title);

// A stored value whose type does not match its setting.
class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const std::string& what) : std::runtime_error(what) {}
};

// The package's defaults (a choice without a package value keeps its Settings default).
Settings DefaultsFromPackage(const package::TSCFixedSizeInfo& trailer, const package::TSCVarSizeInfo& strings);

// Puts the settings back into the package records, where the rest of the program reads them.
void StoreInPackage(const Settings& settings, package::TSCFixedSizeInfo& trailer, package::TSCVarSizeInfo& strings);

// Replaces each setting that the store holds (the later and photo-frame choices too); missing
// values keep what
// `settings` had.
// Throws SettingsError for a value of the wrong type.
void ReadSettings(const SettingsStore& store, Settings& settings);

// Writes all sixteen values, booleans as 0 or 1, and the later and photo-frame choices that
// differ from their defaults (removing those that do not).
void WriteSettings(const Settings& settings, SettingsStore& store);

}  // namespace settings
