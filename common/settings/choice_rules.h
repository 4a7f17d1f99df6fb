#pragma once
// Rules that couple the configuration box's choices to the stored codes.
//
// The size-and-position code ("Stretch") is a size part (0 fit, 1 stretch, 2 own size, 4 fit only
// when too big) plus a position part (0 centre, 1 random) that counts only for sizes 2 and 4.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace settings {

enum class SizeChoice : int32_t { Resize = 0, Stretch = 1, None = 2, ResizeBig = 4 };
enum class PositionChoice : int32_t { Center = 0, Random = 1 };
enum class OrderChoice : int32_t { Sequential = 0, Random = 1, Shuffle = 2 };

// Which buttons a stored code selects; nullopt leaves that group's current choice alone.
struct StretchButtons {
    std::optional<SizeChoice> size;
    std::optional<PositionChoice> position;
};
StretchButtons ButtonsForStretch(int32_t code);

// The position group is usable only for the sizes that keep the picture's own size when it fits.
bool PositionGroupEnabled(SizeChoice size);

// The code written back: the position part is dropped while the position group is disabled.
int32_t StretchCode(SizeChoice size, PositionChoice position);

// 1 random, 2 shuffle, any other value sequential.
OrderChoice OrderForDisplayOrder(int32_t displayOrder);

// The order group's two check boxes: "Resume" means something only to a sequential show, "Start
// afresh each time" only to a random or shuffled one; the other is disabled, keeping its state.
struct OrderMemoryBoxes {
    bool resumeEnabled;
    bool startAfreshEnabled;
    bool operator==(const OrderMemoryBoxes&) const = default;
};
OrderMemoryBoxes OrderMemoryBoxesFor(OrderChoice order);

// The seconds spin edit's range; values outside are pulled to the nearest end.
inline constexpr int32_t kSecondsMin = 1;
inline constexpr int32_t kSecondsMax = 60;
int32_t ClampSeconds(int32_t seconds);
// What the seconds box holds as typed: a number is pulled into the range (however many digits it
// has); text without a number keeps `current`.
int32_t SecondsFromText(std::string_view text, int32_t current);

// The effect speed track bar's range.
inline constexpr int32_t kEffectSpeedMin = 1;
inline constexpr int32_t kEffectSpeedMax = 10;

// Mouse move, mouse button, keyboard, ESC. After box `changed` changed state, at least one must
// stay on: when none is, the one that changed is switched on again.
using ExitConditions = std::array<bool, 4>;
ExitConditions KeepOneExitCondition(ExitConditions states, size_t changed);
// The four loaded from the settings at once: a combination with one on stays as it is; none on
// turns the keyboard on.
ExitConditions KeepOneExitConditionAfterLoad(ExitConditions states);

}  // namespace settings
