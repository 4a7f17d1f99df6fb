/*
 * Runs the wizard dialog. FormCreate builds the controls from the layout table, sets fonts and
 * icons, translates every text, fills the memos and folder, and shows the first page. ShowPage and
 * NotebookPageChanged keep page_, the page's controls, the header and the buttons in step. Next on
 * the directory page runs Install with the wizard as its InstallUi: Message, BeginCopy/EndCopy,
 * Progress and ActivateSaver are called back during the copy, and the InstallResult decides the
 * next page or the end of the dialog. HandleMessage routes commands, Escape, closing, colours and
 * the link's hand cursor.
 */
#include "setup/wizard_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include "common/language.h"
#include "common/setup/setup_names.h"
#include "common/setup/setup_text.h"
#include "common/setup/wizard_pages.h"
#include "common/weblink/weblink.h"
#include "setup/resource.h"
#include "setup/setup_layout.h"
#include "setup/shell_places.h"
#include "win/strings.h"
#include "win/window.h"

namespace setup {

namespace {

// The height is negative, so it is the character height: -MulDiv(8, 96, 72) gives -11 at 96 dpi
// and -13 at 120 dpi.
HFONT MakeFont(int height, int weight, bool underline) {
    return ::CreateFontW(height, 0, 0, 0, weight, FALSE, underline, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
}

// A system icon: the shell's stock icon, or the same picture from shell32.dll by its index where
// the shell has no stock icons.
HICON SystemIcon(SHSTOCKICONID id, int shell32Index) {
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof(info);
    if (SUCCEEDED(::SHGetStockIconInfo(id, SHGSI_ICON | SHGSI_LARGEICON, &info)) && info.hIcon) return info.hIcon;
    HICON icon = ::ExtractIconW(::GetModuleHandleW(nullptr), L"shell32.dll", UINT(shell32Index));
    // ExtractIconW returns 1 when the file holds no icons it can read and null when there is none,
    // so only values above 1 are icons.
    return reinterpret_cast<INT_PTR>(icon) > 1 ? icon : nullptr;
}

// A memo's text: the lines joined by CR LF, as the edit control shows them.
std::wstring MemoText(const std::string& text) {
    // The last two characters of the joined text are cut before widening; a text shorter than two
    // characters is left whole.
    std::string joined = JoinLinesCrLf(SplitLines(text));
    if (joined.size() >= 2) joined.resize(joined.size() - 2);
    return win::AnsiToWide(joined);
}

// These controls sit on the window-coloured header panel, and WM_CTLCOLORSTATIC paints them in
// that colour.
bool IsHeaderControl(int id) {
    return id == IDC_Panel2 || id == IDC_lbTitle || id == IDC_lbDescription || id == IDC_Image2;
}

}  // namespace

// Returns when a handler calls EndDialog.
void SetupWizard::Run() { RunModal(IDD_SETUP, nullptr); }

void SetupWizard::OnInit() { FormCreate(); }

void SetupWizard::SetText(int id, const std::string& ansi) { ::SetWindowTextW(Item(id), win::AnsiToWide(ansi).c_str()); }

std::string SetupWizard::Caption() const { return win::WideToAnsi(win::WindowText(hwnd())); }

// The fonts are created first because CreateControls gives font_ to every control.
// LangRenameControls must run before ShowPage, which reads the titles_ and descriptions_ it fills.
// The fonts and icons are members, so they outlive the controls that use them.
void SetupWizard::FormCreate() {
    dpi_ = win::ScreenDpi();
    font_.reset(MakeFont(-::MulDiv(8, dpi_, 72), FW_NORMAL, false));
    boldFont_.reset(MakeFont(-::MulDiv(8, dpi_, 72), FW_BOLD, false));
    linkFont_.reset(MakeFont(-::MulDiv(8, dpi_, 72), FW_NORMAL, true));
    win::CreateControls(hwnd(), WizardControls(), static_cast<HFONT>(font_.get()), dpi_);
    // The header panel lies under its labels and picture.
    ::SetWindowPos(Item(IDC_Panel2), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SendMessageW(Item(IDC_lbTitle), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_.get()), FALSE);
    ::SendMessageW(Item(IDC_Link), WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_.get()), FALSE);
    // The client size is scaled from the 96-dpi design size: at 144 dpi, 481 × 339 becomes about
    // 722 × 509.
    win::CentreWithClientSize(hwnd(), win::ScalePixels(kClientWidth, dpi_), win::ScalePixels(kClientHeight, dpi_));

    // The numbers are the shell32.dll icon indices used when there is no stock icon.
    folderIcon_.reset(SystemIcon(SIID_FOLDER, 3));
    setupIcon_.reset(SystemIcon(SIID_SOFTWARE, 2));
    ::SendMessageW(Item(IDC_Image1), STM_SETICON, reinterpret_cast<WPARAM>(folderIcon_.get()), 0);
    ::SendMessageW(Item(IDC_Image2), STM_SETICON, reinterpret_cast<WPARAM>(setupIcon_.get()), 0);
    ::SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(setupIcon_.get()));
    ::SendMessageW(Item(IDC_ProgressBar), PBM_SETRANGE32, 0, 100);
    ::SendMessageW(hwnd(), DM_SETDEFID, IDC_btnNext, 0);
    ::CheckRadioButton(hwnd(), IDC_rbAccept, IDC_rbNotAccept, IDC_rbNotAccept);

    // Runs before the memo, caption and link texts below are set, so those keep their record
    // values.
    LangRenameControls();

    const SetupRecord& record = data_.tail.record;
    // An empty readme or licence leaves the memo with the empty text from the layout table.
    if (!data_.readme.empty()) ::SetWindowTextW(Item(IDC_edReadme), MemoText(data_.readme).c_str());
    if (!data_.licence.empty()) ::SetWindowTextW(Item(IDC_edLicense), MemoText(data_.licence).c_str());
    ::SetWindowTextW(hwnd(), win::AnsiToWide(record.Title + " " + data_.translations.Translate("Setup")).c_str());
    SetText(IDC_Link, record.LinkText);
    ::ShowWindow(Item(IDC_Link), record.LinkText.empty() ? SW_HIDE : SW_SHOW);
    // The edit holds the default folder; whatever the user leaves in it is what Install receives.
    SetText(IDC_edDirectory, ExpandDefaultDirectory(record.BaseDirectory, record.SubDirectory, WindowsFolderAnsi(),
                                                    ProgramFilesFolderAnsi()));

    // On the licence page the focus goes to "do not accept", the preselected radio button, so Next
    // stays disabled until the user accepts.
    ShowPage(FirstPage(!data_.licence.empty()));
    ::SetFocus(Item(page_ == kLicensePage ? IDC_rbNotAccept : IDC_edDirectory));
}

// Titles and descriptions of all kPageCount pages are translated once here into titles_ and
// descriptions_, which are indexed by page; the English keys keep their "&" mnemonics.
void SetupWizard::LangRenameControls() {
    auto Translate = [this](std::string_view english) { return data_.translations.Translate(english); };
    SetText(IDC_btnBack, "< " + Translate("Back"));
    SetText(IDC_btnBrowse, Translate("&Browse") + "...");
    SetText(IDC_btnCancel, Translate("Cancel"));
    SetText(IDC_btnNext, Translate("Next") + " >");
    SetText(IDC_Label1,
            Translate("Select the folder where you would like the Screen Saver to be installed, then click Install."));
    SetText(IDC_Label2, Translate("Please read the following License Agreement. You must accept the terms of this "
                                  "agreement before continuing with the installation."));
    SetText(IDC_Label3, Translate("When you are ready, click Next."));
    SetText(IDC_Label4, Translate("Click Finish to exit Setup."));
    SetText(IDC_rbAccept, Translate("I &accept the agreement"));
    SetText(IDC_rbNotAccept, Translate("I &do not accept the agreement"));
    for (int i = 0; i < kPageCount; ++i) {
        titles_[size_t(i)] = Translate(kPages[size_t(i)].title);
        descriptions_[size_t(i)] = Translate(kPages[size_t(i)].description);
    }
}

// page_ is set before NotebookPageChanged, which reads it for the header and buttons.
void SetupWizard::ShowPage(int page) {
    page_ = page;
    for (const PageControl& c : PageControls()) ::ShowWindow(Item(c.id), c.page == page ? SW_SHOW : SW_HIDE);
    NotebookPageChanged();
}

// Every page change shows Next with the page's caption, hides Back, and sets Cancel from the page
// definition.
void SetupWizard::NotebookPageChanged() {
    const PageDef& def = kPages[size_t(page_)];
    SetText(IDC_lbTitle, titles_[size_t(page_)]);
    SetText(IDC_lbDescription, descriptions_[size_t(page_)]);
    ::ShowWindow(Item(IDC_btnNext), SW_SHOW);
    SetText(IDC_btnNext, data_.translations.Translate(def.nextCaption) + std::string(def.nextSuffix));
    ::ShowWindow(Item(IDC_btnBack), SW_HIDE);
    // Back on the folder page after an unusable folder nothing has been written, so Cancel (and
    // Escape with it) cancels again instead of leaving Escape to start the installation.
    ::EnableWindow(Item(IDC_btnCancel), def.cancelEnabled);
    UpdateNextEnabled();
}

// Called on each page change and on each radio-button click, so Next follows the acceptance
// choice.
void SetupWizard::UpdateNextEnabled() {
    const bool accepted = ::IsDlgButtonChecked(hwnd(), IDC_rbAccept) == BST_CHECKED;
    ::EnableWindow(Item(IDC_btnNext), NextEnabled(page_, accepted));
}

// On the directory page the installation runs first; a false result from btnOKClick keeps the
// wizard where that call left it. A negative next page ends the dialog with IDOK.
void SetupWizard::btnNextClick() {
    if (page_ == kDirectoryPage && !btnOKClick()) return;
    const int next = PageAfterNext(page_);
    if (next < 0) {
        ::EndDialog(hwnd(), IDOK);
        return;
    }
    ShowPage(next);
    if (next == kDirectoryPage) ::SetFocus(Item(IDC_edDirectory));
}

// Nothing happens on page 0.
void SetupWizard::btnBackClick() {
    if (page_ > 0) ShowPage(page_ - 1);
}

void SetupWizard::btnCancelClick() { ::EndDialog(hwnd(), IDCANCEL); }

// The progress page is shown and Next hidden before the copy. Install gets the window caption for
// its messages and the wizard as its UI, and the edit then shows `folder` as it stands after
// Install.
bool SetupWizard::btnOKClick() {
    ShowPage(kProgressPage);
    ::ShowWindow(Item(IDC_btnNext), SW_HIDE);
    ::SendMessageW(Item(IDC_ProgressBar), PBM_SETPOS, 0, 0);
    std::wstring folder = win::WindowText(Item(IDC_edDirectory));
    const InstallReport report = Install(data_, folder, Caption(), *this);
    ::SetWindowTextW(Item(IDC_edDirectory), folder.c_str());
    switch (report.result) {
        // Returns to the folder page with false, so btnNextClick goes no further and the user can
        // pick another folder.
        case InstallResult::FolderUnusable:
            ShowPage(kDirectoryPage);
            ::SetFocus(Item(IDC_edDirectory));
            return false;
        case InstallResult::Failed:
            ::EndDialog(hwnd(), IDABORT);
            return false;
        // The readme page is chosen only when the record has a readme (ReadmeSize > 0).
        case InstallResult::Installed:
            ShowPage(PageAfterInstall(data_.tail.record.ReadmeSize > 0));
            return true;
    }
    // Reached only for a result outside the three handled values.
    return false;
}

// The browser starts at the folder in the edit; cancelling leaves the edit as it was.
void SetupWizard::btnBrowseClick() {
    const auto chosen = BrowseForFolder(hwnd(), win::AnsiToWide(data_.translations.Translate("Browse")),
                                        win::WindowText(Item(IDC_edDirectory)));
    if (chosen) ::SetWindowTextW(Item(IDC_edDirectory), chosen->c_str());
}

void SetupWizard::LinkClick() {
    // Only web addresses: the record's text must not be able to start a program.
    // A bare "www." host gets its scheme, or the shell would look for a file of that name.
    const std::string& link = data_.tail.record.LinkText;
    // nullopt for any text that ShellAddress does not accept as a web address; such a text only
    // leaves a trace.
    const auto address = weblink::ShellAddress(link);
    if (!address) {
        DebugTrace("setup: the link is not a web address: " + link);
        return;
    }
    ::ShellExecuteW(hwnd(), L"open", win::AnsiToWide(*address).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Escape chooses its button through EscapeClicks from whether Cancel, Back and Next are visible
// and enabled.
void SetupWizard::EscapePressed() {
    auto state = [this](int id) {
        HWND h = Item(id);
        return ButtonState{::IsWindowVisible(h) != FALSE, ::IsWindowEnabled(h) != FALSE};
    };
    switch (EscapeClicks(state(IDC_btnCancel), state(IDC_btnBack), state(IDC_btnNext))) {
        case EscapeTarget::Cancel: btnCancelClick(); break;
        case EscapeTarget::Back: btnBackClick(); break;
        case EscapeTarget::Next: btnNextClick(); break;
        case EscapeTarget::None: break;
    }
}

void SetupWizard::Message(const std::string& text, const std::string& caption, UINT icon) {
    ::MessageBoxW(hwnd(), win::AnsiToWide(text).c_str(), win::AnsiToWide(caption).c_str(), MB_OK | icon);
}

// With the window disabled nothing can be clicked while Install copies; EndCopy enables it again.
void SetupWizard::BeginCopy() {
    ::EnableWindow(hwnd(), FALSE);
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void SetupWizard::EndCopy() {
    ::EnableWindow(hwnd(), TRUE);
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

// percent is taken in the 0–100 range that FormCreate gave the bar.
void SetupWizard::Progress(int percent) {
    HWND bar = Item(IDC_ProgressBar);
    ::SendMessageW(bar, PBM_SETPOS, WPARAM(percent), 0);
    ::UpdateWindow(bar);
    // Pending messages run so the window paints; it is disabled, so nothing can be clicked.
    win::ServePendingMessages();
}

// In the wizard the saver is handed to the shell's "install" verb, which opens the display
// settings.
void SetupWizard::ActivateSaver(const std::wstring& saverPath) { RunInstallVerb(saverPath); }

// TRUE marks a message as handled; FALSE leaves it to the default dialog processing.
INT_PTR SetupWizard::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND: {
            const int id = LOWORD(wp);
            const int code = HIWORD(wp);
            switch (id) {
                // Enter sends IDOK, and it acts only like a click on a visible, enabled Next, so
                // it does nothing while the licence is not accepted.
                case IDOK:
                case IDC_btnNext:
                    if (::IsWindowVisible(Item(IDC_btnNext)) && ::IsWindowEnabled(Item(IDC_btnNext))) btnNextClick();
                    return TRUE;
                // IDCANCEL comes from Escape; it is routed through EscapePressed and does not end
                // the dialog directly.
                case IDCANCEL: EscapePressed(); return TRUE;
                case IDC_btnBack: btnBackClick(); return TRUE;
                case IDC_btnCancel: btnCancelClick(); return TRUE;
                case IDC_btnBrowse: btnBrowseClick(); return TRUE;
                case IDC_rbAccept:
                case IDC_rbNotAccept: UpdateNextEnabled(); return TRUE;
                case IDC_Link:
                    // The static control sends STN_CLICKED only because its style has SS_NOTIFY.
                    if (code == STN_CLICKED) LinkClick();
                    return TRUE;
            }
            return FALSE;
        }
        case WM_CLOSE:
            // The close box ends setup on every page (it is unreachable while the copy runs).
            ::EndDialog(hwnd(), IDCANCEL);
            return TRUE;
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wp);
            const int id = ::GetDlgCtrlID(reinterpret_cast<HWND>(lp));
            // Returning a brush tells the dialog what to paint the background with; system colour
            // brushes need no deletion.
            if (IsHeaderControl(id)) {
                ::SetBkColor(dc, ::GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_WINDOW));
            }
            // The link is drawn in blue on the button face colour of the bottom strip.
            if (id == IDC_Link) {
                ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
                ::SetTextColor(dc, RGB(0, 0, 255));
                return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
            }
            return FALSE;
        }
        case WM_SETCURSOR:
            // DWLP_MSGRESULT TRUE tells the system that the cursor is set, so the hand over the
            // link is not replaced with the default arrow.
            if (reinterpret_cast<HWND>(wp) != Item(IDC_Link)) return FALSE;
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            ::SetWindowLongPtrW(hwnd(), DWLP_MSGRESULT, TRUE);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace setup
