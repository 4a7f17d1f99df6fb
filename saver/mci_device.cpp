/*
 * Builds MCI string commands around an alias of the object's own and sends them with
 * mciSendStringW. Open writes the "open" command, with a type clause for listed extensions and a
 * parent clause when a window is given, and keeps the alias only when the open succeeds. Close,
 * Send and DeviceId all use that alias. An empty alias means no device is open: Send refuses,
 * Close does nothing and DeviceId gives 0.
 */
#include "saver/mci_device.h"

#include <cwctype>

namespace saver {
namespace {

// Devices the system would not pick by itself from the extension on every installation.
struct DeviceType {
    const wchar_t* extension;
    const wchar_t* type;
};
constexpr DeviceType kDeviceTypes[] = {
    {L".AVI", L"avivideo"},
};

// Takes the string by value and upper-cases that copy, so TypeClause compares extensions without
// regard to case: ".avi" becomes ".AVI".
std::wstring Upper(std::wstring text) {
    for (auto& c : text) c = wchar_t(std::towupper(c));
    return text;
}

std::wstring TypeClause(const common::FilePath& file) {
    const std::wstring extension = Upper(file.extension().wstring());
    for (const auto& entry : kDeviceTypes) {
        // The clause starts with a space so it follows the quoted file name directly; for
        // "clip.avi" the command gains " type avivideo".
        if (extension == entry.extension) return std::wstring(L" type ") + entry.type;
    }
    // An unlisted extension adds nothing, and MCI picks the device from the file itself.
    return {};
}

// MCI aliases are process-wide; a device object's address is unique among the devices alive.
std::wstring AliasFor(const void* device) {
    return L"saver_mci_" + std::to_wstring(reinterpret_cast<uintptr_t>(device));
}

}  // namespace

bool FileExists(const common::FilePath& file) {
    const DWORD attributes = ::GetFileAttributesW(file.wstring().c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring MciErrorText(MCIERROR code) {
    wchar_t text[256] = {};
    // When the system has no text for the code, the number itself is given, after "MCI error ".
    if (!::mciGetErrorStringW(code, text, 256)) return L"MCI error " + std::to_wstring(code);
    return text;
}

bool MciDevice::Open(const common::FilePath& file, HWND parent, std::wstring* error) {
    // The same object always makes the same alias, so a device still open under it is closed
    // before the alias is used again.
    Close();
    const std::wstring alias = AliasFor(this);
    // Windows paths cannot hold a quotation mark, so quoting keeps spaces in the name safe.
    std::wstring command = L"open \"" + file.wstring() + L"\"" + TypeClause(file) + L" alias " + alias;
    // MCI string commands take the window handle as a decimal number; "style child" puts the video
    // inside the parent window.
    if (parent) command += L" parent " + std::to_wstring(reinterpret_cast<uintptr_t>(parent)) + L" style child";
    const MCIERROR result = ::mciSendStringW(command.c_str(), nullptr, 0, nullptr);
    if (result != 0) {
        if (error) *error = MciErrorText(result);
        return false;
    }
    // Stored only on success, so after a failed open IsOpen stays false.
    alias_ = alias;
    return true;
}

void MciDevice::Close() {
    if (alias_.empty()) return;
    const std::wstring command = L"close " + alias_;
    ::mciSendStringW(command.c_str(), nullptr, 0, nullptr);
    alias_.clear();
}

UINT MciDevice::DeviceId() const { return alias_.empty() ? 0 : ::mciGetDeviceIDW(alias_.c_str()); }

MCIERROR MciDevice::Send(const wchar_t* verb, const std::wstring& arguments, HWND notify, std::wstring* reply) const {
    if (alias_.empty()) return MCIERR_INVALID_DEVICE_NAME;
    std::wstring command = std::wstring(verb) + L" " + alias_;
    if (!arguments.empty()) command += L" " + arguments;
    // The reply holds at most 127 characters; the zero-filled buffer gives an empty reply for a
    // command that returns nothing.
    wchar_t buffer[128] = {};
    const MCIERROR result = ::mciSendStringW(command.c_str(), buffer, 128, notify);
    if (reply) *reply = buffer;
    return result;
}

}  // namespace saver
