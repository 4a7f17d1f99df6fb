/*
 * Sorts Windows input messages into classes, and DecideExit turns the class plus the exit settings
 * into an exit and cursor decision. WallpaperKey may then override that decision for F2.
 */
#include "show/exit_rules.h"

#include <array>
#include <cstdlib>

namespace show {

namespace {

constexpr unsigned kMouseMove = 0x0200;
constexpr unsigned kKeyDown = 0x0100;
constexpr unsigned kKeyUp = 0x0101;
constexpr uintptr_t kVirtualKeyEscape = 27;
constexpr uintptr_t kVirtualKeyF2 = 113;

struct MessageRow {
    unsigned message;
    InputClass kind;
};

// Searched in order; any message not listed classifies as kOther.
constexpr std::array<MessageRow, 11> kMessages = {{
    {kMouseMove, InputClass::kMouseMove},
    {kKeyDown, InputClass::kKey},
    {0x0101, InputClass::kKey},                  // key up
    {0x0104, InputClass::kKey},                  // system key down
    {0x0105, InputClass::kKey},                  // system key up
    {0x0201, InputClass::kButtonOrActivation},   // left button down
    {0x0204, InputClass::kButtonOrActivation},   // right button down
    {0x0207, InputClass::kButtonOrActivation},   // middle button down
    {0x0006, InputClass::kButtonOrActivation},   // activate
    {0x0086, InputClass::kButtonOrActivation},   // non-client activate
    {0x001C, InputClass::kButtonOrActivation},   // application activate
}};

constexpr int kMoveTolerance = 5;

}  // namespace

InputClass ClassOfMessage(unsigned message) {
    for (const MessageRow& row : kMessages)
        if (row.message == message) return row.kind;
    return InputClass::kOther;
}

bool IsEscapeDown(unsigned message, uintptr_t wparam) { return message == kKeyDown && wparam == kVirtualKeyEscape; }

ExitSettings ExitSettingsOfRun(const ExitSettings& stored, bool standalone) {
    // Only the escape flag is set, so DecideExit ends the show on an ESC key-down and nothing
    // else.
    if (standalone) return {false, false, false, true};
    return stored;
}

bool MovedFromOrigin(int originX, int originY, int x, int y) {
    // Strictly greater: 5 pixels off on both axes is not a move, 6 on either axis is.
    return std::abs(x - originX) > kMoveTolerance || std::abs(y - originY) > kMoveTolerance;
}

ExitDecision DecideExit(unsigned message, uintptr_t wparam, bool moved, const ExitSettings& settings) {
    const InputClass kind = ClassOfMessage(message);
    if (kind == InputClass::kMouseMove) {
        // With mouse-move exit off, a move never exits but brings the cursor back once it has
        // moved; with it on, moving exits.
        if (!settings.mouseMove) return {false, moved};
        return {moved, false};
    }
    // ESC is checked apart from the key class, so a stand-alone run with keyboard exit off still
    // ends on it.
    const bool exit = (kind == InputClass::kKey && settings.keyboard) ||
                      (kind == InputClass::kButtonOrActivation && settings.mouseButton) ||
                      (IsEscapeDown(message, wparam) && settings.escape);
    return {exit, false};
}

WallpaperKeyDecision WallpaperKey(unsigned message, uintptr_t wparam, bool autoRepeat, bool exit, bool f2Wallpaper) {
    // For F2 only: a key-down never exits and sets the wallpaper only if it would have exited and
    // is not an auto-repeat.
    if (!f2Wallpaper || wparam != kVirtualKeyF2) return {exit, false};
    if (message == kKeyDown) return {false, exit && !autoRepeat};
    if (message == kKeyUp) return {false, false};
    return {exit, false};
}

}  // namespace show
