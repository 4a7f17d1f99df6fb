#include "saver/playlist_window.h"

#include "common/language.h"
#include "saver/resource.h"
#include "win/strings.h"
#include "win/window.h"

namespace saver {

namespace {

constexpr int kClientWidth = 486;
constexpr int kClientHeight = 320;

constexpr win::ControlDef kControls[] = {
    {"btnClose", IDC_PlaylistClose, L"BUTTON", L"Close", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 395, 285, 83,
     25},
};

}  // namespace

void PlaylistWindow::ShowModal(HWND owner) { RunModal(IDD_PLAYLIST, owner); }

void PlaylistWindow::OnInit() {
    const int dpi = win::ScreenDpi();
    win::CreateControls(hwnd(), kControls, reinterpret_cast<HFONT>(::SendMessageW(hwnd(), WM_GETFONT, 0, 0)), dpi);
    win::CentreWithClientSize(hwnd(), win::ScalePixels(kClientWidth, dpi), win::ScalePixels(kClientHeight, dpi));
    ::SetWindowTextW(hwnd(), win::AnsiToWide(common::Translate("My Playlist")).c_str());
    ::SetWindowTextW(Item(IDC_PlaylistClose), win::AnsiToWide(common::Translate("Close")).c_str());
}

INT_PTR PlaylistWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM) {
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
        case IDOK:
        case IDCANCEL:
        case IDC_PlaylistClose:
            ::EndDialog(hwnd(), IDOK);
            return TRUE;
    }
    return FALSE;
}

}  // namespace saver
