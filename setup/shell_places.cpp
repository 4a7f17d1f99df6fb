/*
 * Wraps the shell and system calls the installer needs. Folders come from SHGetFolderPathW or
 * GetWindowsDirectoryW; the ANSI forms have trailing backslashes stripped. Shortcuts are written
 * and read through the ShellLink COM object and its IPersistFile, held in ComRef so every exit
 * releases them. The folder browser uses BrowseCallback to preselect `start` and centre itself.
 * These calls need the COM apartment that wWinMain opens.
 */
#include "setup/shell_places.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <memory>

#include "win/strings.h"

namespace setup {

namespace {

// An owned COM interface pointer.
template <class T>
class ComRef {
public:
    // Holds one COM reference; the destructor releases it. out() and out_void() give creation and
    // QueryInterface calls the address to fill.
    ComRef() = default;
    ~ComRef() {
        if (p_) p_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T** out() { return &p_; }
    void** out_void() { return reinterpret_cast<void**>(&p_); }

private:
    T* p_ = nullptr;
};

// Memory the shell allocated (item id lists).
struct CoTaskMemFreeer {
    void operator()(void* p) const { ::CoTaskMemFree(p); }
};

// A failed lookup and an empty path both give nullopt.
std::optional<common::FilePath> KnownFolder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || path[0] == 0) {
        return std::nullopt;
    }
    return common::FilePath(path);
}

// Strips every trailing backslash but never empties the string: "C:\Windows\\" becomes
// "C:\Windows" and "C:\" becomes "C:".
std::string WithoutTrailingBackslash(std::wstring path) {
    while (path.size() > 1 && path.back() == L'\\') path.pop_back();
    return win::WideToAnsi(path);
}

// On BFFM_INITIALIZED, `data` is the lParam that BrowseForFolder set, the start path; wParam TRUE
// tells the dialog it is a path string, not an item id list.
int CALLBACK BrowseCallback(HWND hwnd, UINT msg, LPARAM, LPARAM data) {
    if (msg != BFFM_INITIALIZED) return 0;
    ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, data);
    // Centred on the screen.
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    ::SetWindowPos(hwnd, nullptr, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                   (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return 0;
}

}  // namespace

std::string WindowsFolderAnsi() {
    wchar_t path[MAX_PATH] = {};
    const UINT n = ::GetWindowsDirectoryW(path, MAX_PATH);
    // A return of MAX_PATH or more is the size the path would need, so a path that does not fit
    // gives an empty string.
    if (n == 0 || n >= MAX_PATH) return {};
    return WithoutTrailingBackslash(path);
}

std::string ProgramFilesFolderAnsi() {
    const auto folder = KnownFolder(CSIDL_PROGRAM_FILES);
    return folder ? WithoutTrailingBackslash(folder->wstring()) : std::string();
}

std::optional<common::FilePath> ProgramsFolder() { return KnownFolder(CSIDL_PROGRAMS); }
std::optional<common::FilePath> DesktopFolder() { return KnownFolder(CSIDL_DESKTOPDIRECTORY); }

// Each step runs only if every earlier one succeeded; the first failure skips the rest and is left
// in hr for the trace and the result. Save with TRUE makes `link` the link's current file.
bool CreateShortcut(const common::FilePath& link, const common::FilePath& target) {
    ComRef<IShellLinkW> shellLink;
    HRESULT hr = ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    shellLink.out_void());
    if (SUCCEEDED(hr)) hr = shellLink->SetPath(target.c_str());
    if (SUCCEEDED(hr)) hr = shellLink->SetIconLocation(target.c_str(), 0);
    // Declared after shellLink, so it is released first.
    ComRef<IPersistFile> file;
    if (SUCCEEDED(hr)) hr = shellLink->QueryInterface(IID_IPersistFile, file.out_void());
    if (SUCCEEDED(hr)) hr = file->Save(link.c_str(), TRUE);
    if (FAILED(hr)) DebugTrace("setup: shortcut " + win::WideToAnsi(link.wstring()) + " not written");
    return SUCCEEDED(hr);
}

std::optional<common::FilePath> ShortcutTarget(const common::FilePath& link) {
    ComRef<IShellLinkW> shellLink;
    ComRef<IPersistFile> file;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  shellLink.out_void())) ||
        FAILED(shellLink->QueryInterface(IID_IPersistFile, file.out_void())) ||
        FAILED(file->Load(link.c_str(), STGM_READ))) {
        return std::nullopt;
    }
    wchar_t target[MAX_PATH] = {};
    // SLGP_RAWPATH returns the stored path without expanding environment variables.
    if (FAILED(shellLink->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH))) return std::nullopt;
    return common::FilePath(target);
}

void RunInstallVerb(const common::FilePath& file) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"install";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) DebugTrace("setup: the install verb did not run");
}

// Only file-system folders can be chosen; a choice that has no file-system path also gives
// nullopt.
std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& prompt, const std::wstring& start) {
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = prompt.c_str();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    info.lpfn = &BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(start.c_str());
    // The unique_ptr frees the shell's id list with CoTaskMemFree on every return below.
    std::unique_ptr<ITEMIDLIST, CoTaskMemFreeer> chosen(::SHBrowseForFolderW(&info));
    if (!chosen) return std::nullopt;
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetPathFromIDListW(chosen.get(), path)) return std::nullopt;
    return std::wstring(path);
}

void DebugTrace(const std::string& line) { ::OutputDebugStringA((line + "\n").c_str()); }

}  // namespace setup
