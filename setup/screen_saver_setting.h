#pragma once
// The user's screen-saver setting, written the way deployment tools write it, for installations
// that must not open the display settings.

#include <string>

namespace setup {

// Makes `saverPath` the current user's screen saver: "SCRNSAVE.EXE" under
// HKEY_CURRENT_USER\Control Panel\Desktop, the screen saver switched on, and every window told
// that the setting changed. False (with a debug trace) when the value cannot be written.
bool SetUserScreenSaver(const std::wstring& saverPath);

}  // namespace setup
