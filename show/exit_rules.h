#pragma once
// Which input ends a running screen saver. The message numbers are the Windows ones; the caller
// passes them through unchanged, so the rules are tested away from Windows.

#include <cstdint>

namespace show {

enum class InputClass { kOther, kMouseMove, kKey, kButtonOrActivation };

// WM_MOUSEMOVE; WM_KEYDOWN/UP and WM_SYSKEYDOWN/UP; the three button-down messages and the three
// activation messages.
InputClass ClassOfMessage(unsigned message);

// WM_KEYDOWN of VK_ESCAPE, the only key a stand-alone show ends by.
bool IsEscapeDown(unsigned message, uintptr_t wparam);

struct ExitSettings {
    bool mouseMove = true;
    bool mouseButton = true;
    bool keyboard = true;
    bool escape = true;
};

// A stand-alone show ends by ESC only, whatever the stored exit conditions say.
ExitSettings ExitSettingsOfRun(const ExitSettings& stored, bool standalone);

// The cursor moved strictly more than 5 pixels from where the show started, in either direction.
bool MovedFromOrigin(int originX, int originY, int x, int y);

struct ExitDecision {
    bool exit = false;
    bool showCursor = false;  // a move that does not end the show brings the cursor back
};

// `moved` is MovedFromOrigin for a mouse move (read from the cursor, not the message).
ExitDecision DecideExit(unsigned message, uintptr_t wparam, bool moved, const ExitSettings& settings);

// F2 when the package lets it set the wallpaper (F2Wallpaper): a key-down that would end the show
// sets the wallpaper instead (not again for the keyboard's auto-repeat), and its release does
// not end the show either, so F2 with the keyboard exit on leaves the show running. Any other
// message keeps `exit` as it was.
struct WallpaperKeyDecision {
    bool exit = false;
    bool setWallpaper = false;
};
WallpaperKeyDecision WallpaperKey(unsigned message, uintptr_t wparam, bool autoRepeat, bool exit, bool f2Wallpaper);

}  // namespace show
