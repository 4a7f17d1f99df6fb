/*
 * Builds the playlist editor's controls at run time from a table scaled by the screen dpi,
 * translates their captions and keeps the list box a mirror of the playlist::PlaylistEdit model.
 * Each list command is handed to the model, and ShowList then redraws the rows, the selection and
 * the button states. Add goes through the common open dialog, whose multiple-selection buffer is
 * split into full paths and passed to the model as narrow strings. The preview plays the selected
 * file through an MciDevice and closes any earlier preview first. LoadCustomPlayList may run
 * before the window exists; it refreshes the list box only when there is one.
 */
#include "saver/playlist_window.h"

#include <commdlg.h>

#include <vector>

#include "common/debug_output.h"
#include "common/files/file_path.h"
#include "common/language.h"
#include "common/playlist/own_playlist.h"
#include "saver/resource.h"
#include "win/strings.h"
#include "win/window.h"

namespace saver {

namespace {

// Sizes in layout pixels, scaled with the screen dpi by win::ScalePixels in OnInit.
constexpr int kClientWidth = 486;
constexpr int kClientHeight = 320;
constexpr int kRowHeight = 16;

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// The glyph buttons show Marlett symbols: up, down, play and stop.
constexpr win::ControlDef kControls[] = {
    {"lbMelodies", IDC_lbMelodies, L"LISTBOX", nullptr,
     WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 8, 8,
     378, 304},
    {"btnMelodyAdd", IDC_btnMelodyAdd, L"BUTTON", L"Add...", kButton, 0, 395, 8, 83, 25},
    {"btnMelodyDelete", IDC_btnMelodyDelete, L"BUTTON", L"Remove", kButton | WS_DISABLED, 0, 395, 39, 83, 25},
    {"btnMelodyDelAll", IDC_btnMelodyDelAll, L"BUTTON", L"Remove All", kButton | WS_DISABLED, 0, 395, 70, 83, 25},
    {"btnMelodyUp", IDC_btnMelodyUp, L"BUTTON", L"5", kButton | WS_DISABLED, 0, 395, 110, 40, 25},
    {"btnMelodyDown", IDC_btnMelodyDown, L"BUTTON", L"6", kButton | WS_DISABLED, 0, 438, 110, 40, 25},
    {"lblSoundPreview", IDC_lblSoundPreview, L"STATIC", L"Sound Preview", WS_VISIBLE | SS_LEFT, 0, 395, 150, 83, 16},
    {"btnPlay", IDC_btnPlay, L"BUTTON", L"4", kButton | WS_DISABLED, 0, 395, 168, 40, 25},
    {"btnStop", IDC_btnStop, L"BUTTON", L"g", kButton | WS_DISABLED, 0, 438, 168, 40, 25},
    {"btnClose", IDC_PlaylistClose, L"BUTTON", L"Close", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 395, 287,
     83, 25},
};

// The buttons ShowList switches together by the model's ActionsEnabled; Add and Close are left
// out, so they stay usable on an empty list.
constexpr int kActionButtons[] = {IDC_btnMelodyDelete, IDC_btnMelodyDelAll, IDC_btnMelodyUp,
                                  IDC_btnMelodyDown,   IDC_btnPlay,         IDC_btnStop};

// The filter of the open dialog: pairs of description and patterns, each ending in a null, the
// whole list in two.
constexpr wchar_t kAudioFilter[] =
    L"Audio Files (*.mid;*.mp3;*.wma;*.wav)\0*.wav;*.mid;*.mp3;*.wma\0"
    L"MIDI Files (*.mid)\0*.mid\0"
    L"MP3 Files (*.mp3)\0*.mp3\0"
    L"Wave Files (*.wav)\0*.wav\0"
    L"Windows Media Audio (*.wma)\0*.wma\0";

// The paths a multiple-selection open dialog returns: a folder and its file names, or one full
// path, each ending in a null, the list in two.
std::vector<std::wstring> SelectedFiles(const wchar_t* buffer) {
    std::vector<std::wstring> parts;
    // Splits the double-null list, e.g. "C:\Music", "a.mid", "b.mp3" gives three parts; a
    // selection of one file gives its full path as the only part, and an empty buffer gives no
    // parts.
    for (const wchar_t* p = buffer; *p; p += wcslen(p) + 1) parts.emplace_back(p);
    // One part is already a full path and is returned as it is; zero parts give an empty list.
    if (parts.size() <= 1) return parts;
    std::vector<std::wstring> files;
    // Each name after the first is joined to the folder, so the example gives C:\Music\a.mid and
    // C:\Music\b.mp3.
    for (size_t i = 1; i < parts.size(); ++i) files.push_back((common::FilePath(parts[0]) / parts[i]).wstring());
    return files;
}

}  // namespace

void PlaylistWindow::LoadCustomPlayList(const settings::SettingsStore& store) {
    // Before the dialog exists hwnd() is null and only the model is loaded; OnInit shows it later.
    edit_.Load(playlist::LoadCustomPlayList(store));
    if (hwnd()) ShowList();
}

void PlaylistWindow::SaveCustomPlayList(settings::SettingsStore& store) const {
    playlist::SaveCustomPlayList(edit_.Entries(), store);
}

void PlaylistWindow::ShowModal(HWND owner, std::wstring title, const common::LanguageTable& translations) {
    title_ = std::move(title);
    // Kept only for the modal run; OnInit reads it for the captions.
    translations_ = &translations;
    RunModal(IDD_PLAYLIST, owner);
}

void PlaylistWindow::OnInit() {
    const int dpi = win::ScreenDpi();
    // The controls take the dialog's own font from WM_GETFONT; the glyph buttons get theirs below.
    win::CreateControls(hwnd(), kControls, reinterpret_cast<HFONT>(::SendMessageW(hwnd(), WM_GETFONT, 0, 0)), dpi);
    win::CentreWithClientSize(hwnd(), win::ScalePixels(kClientWidth, dpi), win::ScalePixels(kClientHeight, dpi));
    ::SendMessageW(Item(IDC_lbMelodies), LB_SETITEMHEIGHT, 0, win::ScalePixels(kRowHeight, dpi));

    LOGFONTW glyphs{};
    // A negative height asks GDI for a character height in pixels rather than a cell height.
    glyphs.lfHeight = -win::ScalePixels(14, dpi);
    glyphs.lfCharSet = SYMBOL_CHARSET;
    wcscpy_s(glyphs.lfFaceName, L"Marlett");
    // The font is held in glyphFont_ because the buttons only borrow it through WM_SETFONT, which
    // does not redraw them (FALSE).
    glyphFont_.reset(::CreateFontIndirectW(&glyphs));
    for (int id : {IDC_btnMelodyUp, IDC_btnMelodyDown, IDC_btnPlay, IDC_btnStop})
        ::SendMessageW(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(glyphFont_.get()), FALSE);

    // An id of 0 sets the dialog's own caption instead of a control's.
    auto translate = [this](int id, const char* english) {
        ::SetWindowTextW(id ? Item(id) : hwnd(), win::AnsiToWide(translations_->Translate(english)).c_str());
    };
    translate(0, "My Playlist");
    translate(IDC_btnMelodyAdd, "Add");
    translate(IDC_btnMelodyDelete, "Remove");
    translate(IDC_btnMelodyDelAll, "Remove All");
    translate(IDC_lblSoundPreview, "Sound Preview");
    translate(IDC_PlaylistClose, "Close");
    ShowList();
}

void PlaylistWindow::ShowList() {
    // Redraw is off while the box is emptied and refilled; it is turned back on and the box
    // invalidated once, so the rows do not flicker.
    HWND list = Item(IDC_lbMelodies);
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // The list box copies each string, so the temporary wide string may end after the call.
    for (const std::string& entry : edit_.Entries())
        ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::AnsiToWide(entry).c_str()));
    ::SendMessageW(list, LB_SETCURSEL, WPARAM(edit_.Selection()), 0);
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list, nullptr, TRUE);
    for (int id : kActionButtons) ::EnableWindow(Item(id), edit_.ActionsEnabled());
}

void PlaylistWindow::UpdateButtons() {
    // The model's button rule runs first, so ShowList shows its result; only Add goes this way.
    edit_.UpdateButtons();
    ShowList();
}

void PlaylistWindow::btnMelodyAddClick() {
    // A 65536-character buffer, zero-filled so the dialog starts with no file name; a selection
    // too long for it makes the call fail and is traced below.
    std::vector<wchar_t> buffer(65536, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hwnd();
    ofn.lpstrFilter = kAudioFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = DWORD(buffer.size());
    // With no folder yet the dialog picks its own; after an add it starts in the folder of the
    // first file added.
    ofn.lpstrInitialDir = initialDir_.empty() ? nullptr : initialDir_.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (::GetOpenFileNameW(&ofn)) {
        const std::vector<std::wstring> files = SelectedFiles(buffer.data());
        std::vector<std::string> paths;
        for (const std::wstring& file : files) paths.push_back(win::WideToAnsi(file));
        edit_.Add(paths);
        if (!files.empty()) initialDir_ = common::FilePath(files.front()).parent_path().wstring();
    } else if (const DWORD error = ::CommDlgExtendedError()) {
        common::DebugOutput("the open dialog failed: " + std::to_string(error));
    }
    // Runs after a cancel too, leaving the buttons as the model's rule says.
    UpdateButtons();
}

void PlaylistWindow::btnPlayClick() {
    const std::string* selected = edit_.Selected();
    if (!selected) return;
    const std::wstring file = win::AnsiToWide(*selected);
    // A missing file is reported to the user with the application title; open and play failures
    // are only traced.
    if (!FileExists(file)) {
        ::MessageBoxW(hwnd(), L"Specified file does not exist.", title_.c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    // Closing first keeps a single preview open, so Play restarts rather than overlapping.
    preview_.Close();
    std::wstring error;
    if (!preview_.Open(file, nullptr, &error)) {
        common::DebugOutput("the preview does not open: " + win::WideToAnsi(error));
        return;
    }
    if (const MCIERROR r = preview_.Send(L"play"))
        common::DebugOutput("the preview does not play: " + win::WideToAnsi(MciErrorText(r)));
}

INT_PTR PlaylistWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM) {
    // Only WM_COMMAND is handled; FALSE lets the dialog's default processing take every other
    // message.
    if (msg != WM_COMMAND) return FALSE;
    switch (LOWORD(wp)) {
        case IDC_lbMelodies:
            if (HIWORD(wp) == LBN_SELCHANGE) {
                // A selection change updates the model only; the list box already shows it, so no
                // ShowList.
                edit_.Select(int(::SendMessageW(Item(IDC_lbMelodies), LB_GETCURSEL, 0, 0)));
                return TRUE;
            }
            return FALSE;
        case IDC_btnMelodyAdd: btnMelodyAddClick(); return TRUE;
        case IDC_btnMelodyDelete: edit_.Remove(); ShowList(); return TRUE;
        case IDC_btnMelodyDelAll: edit_.RemoveAll(); ShowList(); return TRUE;
        case IDC_btnMelodyUp: edit_.Up(); ShowList(); return TRUE;
        case IDC_btnMelodyDown: edit_.Down(); ShowList(); return TRUE;
        case IDC_btnPlay: btnPlayClick(); return TRUE;
        case IDC_btnStop: btnStopClick(); return TRUE;
        // OK, Escape (IDCANCEL) and Close all end the dialog with IDOK, and ShowModal returns
        // nothing to tell them apart.
        case IDOK:
        case IDCANCEL:
        case IDC_PlaylistClose:
            ::EndDialog(hwnd(), IDOK);
            return TRUE;
    }
    return FALSE;
}

}  // namespace saver
