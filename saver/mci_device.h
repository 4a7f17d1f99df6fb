#pragma once
// An MCI device opened by file name: the video panel's clip, the music and the enter sounds each
// own one.

#include <windows.h>
#include <mmsystem.h>

#include <string>

#include "common/files/file_path.h"

namespace saver {

// One open MCI device under an alias of its own (made from the object's address, so the object
// stays where it is), closed with the object.
class MciDevice {
public:
    MciDevice() = default;
    ~MciDevice() { Close(); }
    MciDevice(const MciDevice&) = delete;
    MciDevice& operator=(const MciDevice&) = delete;

    // Opens `file` as a child window of `parent`. False with the system's message in `error`.
    bool Open(const common::FilePath& file, HWND parent, std::wstring* error);
    void Close();
    bool IsOpen() const { return !alias_.empty(); }
    UINT DeviceId() const;

    // Sends "<verb> <alias> <arguments>"; the MCI error code (0 = success).
    MCIERROR Send(const wchar_t* verb, const std::wstring& arguments = {}, HWND notify = nullptr,
                  std::wstring* reply = nullptr) const;

private:
    std::wstring alias_;
};

// True when `file` names an existing file, not a folder: the players check this before they open
// a file of the user's.
bool FileExists(const common::FilePath& file);

// The text the system gives for an MCI error code.
std::wstring MciErrorText(MCIERROR code);

}  // namespace saver
