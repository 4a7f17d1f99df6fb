/*
 * Builds the about dialog in code on top of a resource template. ShowModal stores the content and
 * a pointer to the translations, then runs the dialog modally. OnInit calls FormCreate, which
 * makes DPI-scaled fonts, creates the controls from a table, centres the window, sets translated
 * captions and loads the program's icon. FormShow then fills in the package's title, text and
 * website and decides whether the text needs a scroll bar. HandleMessage closes the dialog, opens
 * the link, colours the static controls and shows a hand cursor over the link.
 */
#include "saver/about_window.h"

#include <shellapi.h>


#include "common/language.h"
#include "project_version.h"
#include "saver/resource.h"
#include "saver/weblinks.h"
#include "win/strings.h"
#include "win/window.h"

namespace saver {

namespace {

// Sizes in pixels at 96 DPI, scaled with ScalePixels; kTextHeight is also the limit above which
// the text gets a scroll bar.
constexpr int kClientWidth = 354;
constexpr int kClientHeight = 211;
constexpr int kTextWidth = 281;
constexpr int kTextHeight = 85;
constexpr int kLinkMaxWidth = 193;

// Rows give name, id, class, text, style, extended style, then x, y, width and height in 96-DPI
// pixels.
constexpr win::ControlDef kControls[] = {
    {"imgIcon", IDC_imgIcon, L"STATIC", nullptr, WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL, 0, 16, 16, 32, 32},
    {"Title", IDC_Title, L"STATIC", L"Screen Saver", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 64, 16, 281, 20},
    // The scroll box: a borderless read-only text that wraps and scrolls vertically only.
    {"Text", IDC_Text, L"EDIT", L"Version 1.0",
     WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, 0, 64, 48, kTextWidth, kTextHeight},
    {"Link", IDC_AboutLink, L"STATIC", nullptr, WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX | SS_ENDELLIPSIS, 0,
     64, 136, kLinkMaxWidth, 14},
    {"AboutBevel", IDC_AboutBevel, L"STATIC", nullptr, WS_VISIBLE | SS_ETCHEDHORZ, 0, 8, 164, 337, 2},
    {"btnClose", IDC_AboutClose, L"BUTTON", L"Close", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 264, 176, 82, 25},
    // The engine's own version, beside Close: the package's texts above are the author's, and a
    // report about the program needs the program's number.
    {"Version", IDC_AboutVersion, L"STATIC", nullptr, WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 16, 182, 240, 14},
};

// A negative height asks GDI for the character height rather than the cell height.
HFONT MakeFont(int height, int weight, bool underline) {
    return ::CreateFontW(height, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
}

}  // namespace

void AboutWindow::ShowModal(HWND owner, const AboutContent& content, const common::LanguageTable& translations) {
    content_ = content;
    translations_ = &translations;
    RunModal(IDD_ABOUT, owner);
}

void AboutWindow::OnInit() {
    FormCreate();
    FormShow();
}

void AboutWindow::FormCreate() {
    dpi_ = win::ScreenDpi();
    // MulDiv converts 8 points to pixels and rounds: at 96 DPI, 8 × 96 / 72 = 10.67, so the height
    // is -11.
    font_.reset(MakeFont(-::MulDiv(8, dpi_, 72), FW_NORMAL, false));
    titleFont_.reset(MakeFont(-win::ScalePixels(16, dpi_), FW_BOLD, false));
    linkFont_.reset(MakeFont(-::MulDiv(8, dpi_, 72), FW_NORMAL, true));
    // Every control first gets the normal font; the title and link are given their own fonts right
    // after.
    win::CreateControls(hwnd(), kControls, static_cast<HFONT>(font_.get()), dpi_);
    ::SendMessageW(Item(IDC_Title), WM_SETFONT, reinterpret_cast<WPARAM>(titleFont_.get()), FALSE);
    ::SendMessageW(Item(IDC_AboutLink), WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_.get()), FALSE);

    win::CentreWithClientSize(hwnd(), win::ScalePixels(kClientWidth, dpi_), win::ScalePixels(kClientHeight, dpi_));

    ::SetWindowTextW(hwnd(), win::AnsiToWide(translations_->Translate("About")).c_str());
    ::SetWindowTextW(Item(IDC_AboutClose), win::AnsiToWide(translations_->Translate("Close")).c_str());
    ::SetWindowTextW(Item(IDC_AboutVersion),
                     win::AnsiToWide(translations_->Translate("Engine version") + " " PROJECT_VERSION_TEXT).c_str());

    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    icon_.reset(::ExtractIconW(::GetModuleHandleW(nullptr), path, 0));
    // release() drops the value without destroying it, and the control then receives that value as
    // its icon.
    if (icon_.get() == reinterpret_cast<HICON>(1)) icon_.release();  // "not an executable": nothing to free
    ::SendMessageW(Item(IDC_imgIcon), STM_SETICON, reinterpret_cast<WPARAM>(icon_.get()), 0);
}

void AboutWindow::FormShow() {
    // An empty title or text keeps the designed caption from the control table.
    if (!content_.title.empty()) ::SetWindowTextW(Item(IDC_Title), win::AnsiToWide(content_.title).c_str());
    if (!content_.aboutText.empty()) ::SetWindowTextW(Item(IDC_Text), win::AnsiToWide(content_.aboutText).c_str());
    // The scroll bar only when the text is taller than its box.
    HWND text = Item(IDC_Text);
    // The edit control wraps its text, so this counts wrapped lines.
    const LRESULT lines = ::SendMessageW(text, EM_GETLINECOUNT, 0, 0);
    TEXTMETRICW tm{};
    {
        // The DC is released and the font deselected at the end of the block, before
        // ShowScrollBar.
        win::WindowDc dc(text);
        win::SelectedObject selected(dc.get(), font_.get());
        ::GetTextMetricsW(dc.get(), &tm);
    }
    ::ShowScrollBar(text, SB_VERT, lines * tm.tmHeight > win::ScalePixels(kTextHeight, dpi_));

    ::SetWindowTextW(Item(IDC_AboutLink), win::AnsiToWide(content_.website).c_str());
    ::ShowWindow(Item(IDC_AboutLink), content_.website.empty() ? SW_HIDE : SW_SHOW);
    ::SetFocus(Item(IDC_AboutClose));
}

void AboutWindow::LinkClick() { OpenWebAddress(content_.website, hwnd(), SW_SHOWNORMAL); }

INT_PTR AboutWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                // Enter and Escape arrive as IDOK and IDCANCEL; all three end the dialog with
                // IDOK.
                case IDOK:
                case IDCANCEL:
                case IDC_AboutClose:
                    ::EndDialog(hwnd(), IDOK);
                    return TRUE;
                case IDC_AboutLink:
                    // SS_NOTIFY makes the static send STN_CLICKED; other notifications are
                    // swallowed.
                    if (HIWORD(wp) == STN_CLICKED) LinkClick();
                    return TRUE;
            }
            return FALSE;
        // Every static control is painted on the button face; the brush returned is a system brush
        // and is not freed.
        case WM_CTLCOLORSTATIC: {
            // The read-only text sits on the window's own background, the link is blue, the engine
            // version grey.
            HDC dc = reinterpret_cast<HDC>(wp);
            ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
            if (reinterpret_cast<HWND>(lp) == Item(IDC_AboutLink)) ::SetTextColor(dc, RGB(0, 0, 255));
            if (reinterpret_cast<HWND>(lp) == Item(IDC_AboutVersion)) ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
            return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
        }
        case WM_SETCURSOR:
            // wp is the window under the cursor; FALSE lets the dialog set the normal cursor.
            if (reinterpret_cast<HWND>(wp) != Item(IDC_AboutLink)) return FALSE;
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            ::SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, TRUE);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace saver
