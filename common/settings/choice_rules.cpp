/*
 * Translates between the stored codes and the configuration box's radio groups, check boxes and
 * spin edit, and keeps at least one exit check box switched on.
 */
#include "common/settings/choice_rules.h"

#include <algorithm>

namespace settings {

StretchButtons ButtonsForStretch(int32_t code) {
    // Indexed by the stored code 0 to 5: code 0 selects Resize and leaves the position group
    // alone, code 3 selects own size at a random position (2 + 1), and code 5 selects
    // fit-when-too-big at a random position (4 + 1).
    static constexpr StretchButtons kByCode[] = {
        {SizeChoice::Resize, std::nullopt},
        {SizeChoice::Stretch, std::nullopt},
        {SizeChoice::None, PositionChoice::Center},
        {SizeChoice::None, PositionChoice::Random},
        {SizeChoice::ResizeBig, PositionChoice::Center},
        {SizeChoice::ResizeBig, PositionChoice::Random},
    };
    // A code outside 0..5, such as -1 or 6, gives nullopt for both groups, so the box keeps its
    // current buttons.
    if (code < 0 || code >= int32_t(std::size(kByCode))) return {};
    return kByCode[code];
}

bool PositionGroupEnabled(SizeChoice size) { return size == SizeChoice::None || size == SizeChoice::ResizeBig; }

int32_t StretchCode(SizeChoice size, PositionChoice position) {
    // Fit-when-too-big at random gives 4 + 1 = 5; stretch at random gives 1 + 0 = 1, because the
    // disabled position group adds nothing.
    return int32_t(size) + (PositionGroupEnabled(size) ? int32_t(position) : 0);
}

OrderChoice OrderForDisplayOrder(int32_t displayOrder) {
    switch (displayOrder) {
        case 1: return OrderChoice::Random;
        case 2: return OrderChoice::Shuffle;
        default: return OrderChoice::Sequential;
    }
}

OrderMemoryBoxes OrderMemoryBoxesFor(OrderChoice order) {
    const bool sequential = order == OrderChoice::Sequential;
    return {sequential, !sequential};
}

int32_t ClampSeconds(int32_t seconds) { return std::clamp(seconds, kSecondsMin, kSecondsMax); }

int32_t SecondsFromText(std::string_view text, int32_t current) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    int64_t value = 0;
    size_t digits = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits)
        value = std::min<int64_t>(value * 10 + (text[at] - '0'), kSecondsMax + 1);
    // Empty text, blanks only, or a lone sign keep `current`, which is still pulled into range.
    if (digits == 0) return ClampSeconds(current);
    return ClampSeconds(int32_t(negative ? -value : value));
}

ExitConditions KeepOneExitCondition(ExitConditions states, size_t changed) {
    // A `changed` index outside 0..3 leaves the states untouched.
    if (changed < states.size() && std::none_of(states.begin(), states.end(), [](bool b) { return b; }))
        states[changed] = true;
    return states;
}

ExitConditions KeepOneExitConditionAfterLoad(ExitConditions states) {
    // Index 2 is the keyboard box in the order mouse move, mouse button, keyboard, ESC.
    constexpr size_t kKeyboard = 2;
    return KeepOneExitCondition(states, kKeyboard);
}

}  // namespace settings
