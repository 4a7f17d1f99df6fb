#pragma once
// The Shockwave Flash control: whether it can be created, whether the user is an administrator,
// and its registration from the copy an installed saver's package carries.

#include <windows.h>

#include <string>

#include "common/files/file_path.h"

namespace setup {

// An instance of the control's class can be created (and is released at once).
bool IsFlashControlUsable();

// The token (the thread's, else the process's) lists the built-in Administrators group, whatever
// the group's attributes. The group list is read at whatever size it has.
bool IsUserAdministrator();

enum class FlashRegistration {
    Registered,     // FLASH.OCX written and regsvr32 run (its exit code is not used)
    NotRegistered,  // no control in the package, or it does not load or export DllRegisterServer
    WriteFailed,    // the saver file could not be read or FLASH.OCX not written: a failed installation
};

// Writes the control from the installed saver file to the system folder's FLASH.OCX and registers
// it with regsvr32 /s.
FlashRegistration RegisterFlashControl(const common::FilePath& saverFile);

// Runs a command line with the given show state and waits for it (at most kRunAndWaitLimitMs);
// the exit code, or -1 when it cannot be started (after a message with the system's text).
int RunAndWait(const std::wstring& commandLine, int showState);
inline constexpr DWORD kRunAndWaitLimitMs = 120000;

}  // namespace setup
