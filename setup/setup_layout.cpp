/*
 * Holds the wizard's control table and its page map as static arrays. Each control entry gives a
 * name, its IDC_ id, window class, text, style, extended style, a rectangle in 96-dpi pixels and,
 * for page controls, IDC_Notebook as the parent to place against. The frame adds up to the client
 * size: the header panel is 481 wide (kClientWidth) and 49 high, with Bevel2 at y 49; the bottom
 * bevel sits at y 294, and the buttons at y 304 are 25 high, ending at 329 inside the 339-pixel
 * height. kPageControls says which page shows each notebook control, and ShowPage hides the rest.
 */
#include "setup/setup_layout.h"

#include <commctrl.h>

#include "setup/resource.h"

namespace setup {

namespace {

// kLabel and kWrapped differ only in SS_NOPREFIX: a kLabel text shows "&" as written, while in a
// kWrapped text an "&" marks a mnemonic.
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
constexpr DWORD kWrapped = WS_VISIBLE | SS_LEFT;
// Back and Next spell out their styles instead of using kButton: Back has no WS_VISIBLE, and Next
// starts disabled and as the default push button.
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// Page contents are placed relative to the notebook (parent IDC_Notebook).
constexpr win::ControlDef kControls[] = {
    // Header: a window-coloured panel with the page title, its description and the setup picture.
    {"Panel2", IDC_Panel2, L"STATIC", nullptr, WS_VISIBLE | SS_WHITERECT | WS_CLIPSIBLINGS, 0, 0, 0, 481, 49},
    {"lbTitle", IDC_lbTitle, L"STATIC", L"", kLabel, 0, 10, 8, 420, 14},
    {"lbDescription", IDC_lbDescription, L"STATIC", L"", kLabel, 0, 32, 24, 400, 14},
    {"Image2", IDC_Image2, L"STATIC", nullptr, WS_VISIBLE | SS_ICON, 0, 440, 8, 32, 32},
    {"Bevel2", IDC_Bevel2, L"STATIC", nullptr, WS_VISIBLE | SS_ETCHEDHORZ, 0, 0, 49, 481, 2},
    {"Notebook", IDC_Notebook, L"STATIC", nullptr, 0, 0, 8, 56, 465, 233},

    // 0 License
    {"Label2", IDC_Label2, L"STATIC",
     L"Please read the following License Agreement. You must accept the terms of this agreement before "
     L"continuing with the installation.",
     kWrapped, 0, 0, 0, 465, 28, IDC_Notebook},
    {"edLicense", IDC_edLicense, L"EDIT", L"",
     WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE, 0, 32, 465, 153,
     IDC_Notebook},
    {"rbAccept", IDC_rbAccept, L"BUTTON", L"I &accept the agreement", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0,
     0, 192, 400, 17, IDC_Notebook},
    {"rbNotAccept", IDC_rbNotAccept, L"BUTTON", L"I &do not accept the agreement", BS_AUTORADIOBUTTON, 0, 0, 212, 400,
     17, IDC_Notebook},

    // 1 Directory
    {"Label1", IDC_Label1, L"STATIC",
     L"Select the folder where you would like the Screen Saver to be installed, then click Install.", kWrapped, 0, 0,
     0, 465, 28, IDC_Notebook},
    {"Image1", IDC_Image1, L"STATIC", nullptr, WS_VISIBLE | SS_ICON, 0, 0, 40, 32, 32,
     IDC_Notebook},
    {"edDirectory", IDC_edDirectory, L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 40,
     46, 329, 21, IDC_Notebook},
    {"btnBrowse", IDC_btnBrowse, L"BUTTON", L"&Browse...", kButton, 0, 376, 44, 89, 25, IDC_Notebook},

    // 2 Progress
    {"ProgressBar", IDC_ProgressBar, PROGRESS_CLASSW, nullptr, 0, 0, 24, 100, 417, 25, IDC_Notebook},

    // 3 Readme
    {"Label3", IDC_Label3, L"STATIC", L"When you are ready, click Next.", kLabel, 0, 24, 0, 417, 16, IDC_Notebook},
    {"edReadme", IDC_edReadme, L"EDIT", L"",
     WS_TABSTOP | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, WS_EX_CLIENTEDGE, 24, 24, 417, 185,
     IDC_Notebook},

    // 4 Finished
    {"Label4", IDC_Label4, L"STATIC", L"Click Finish to exit Setup.", kLabel, 0, 24, 0, 417, 16, IDC_Notebook},

    // Bottom strip
    {"Bevel1", IDC_Bevel1, L"STATIC", nullptr, WS_VISIBLE | SS_ETCHEDHORZ, 0, 0, 294, 481, 2},
    {"Link", IDC_Link, L"STATIC", L"", WS_VISIBLE | SS_LEFT | SS_NOTIFY | SS_NOPREFIX | SS_ENDELLIPSIS, 0, 8, 310,
     210, 14},
    {"btnBack", IDC_btnBack, L"BUTTON", L"< Back", WS_TABSTOP | BS_PUSHBUTTON, 0, 224, 304, 81, 25},
    {"btnNext", IDC_btnNext, L"BUTTON", L"Next >", WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON, 0, 305,
     304, 80, 25},
    {"btnCancel", IDC_btnCancel, L"BUTTON", L"Cancel", kButton, 0, 392, 304, 81, 25},
};

// Every control parented to the notebook appears here with the page index that ShowPage compares
// with page_ (0 licence to 4 finished). The header and bottom strip are absent, so page changes
// never hide them; a new page control must be added here or it stays visible on every page.
constexpr PageControl kPageControls[] = {
    {IDC_Label2, 0},   {IDC_edLicense, 0},   {IDC_rbAccept, 0}, {IDC_rbNotAccept, 0},
    {IDC_Label1, 1},   {IDC_Image1, 1},      {IDC_edDirectory, 1}, {IDC_btnBrowse, 1},
    {IDC_ProgressBar, 2},
    {IDC_Label3, 3},   {IDC_edReadme, 3},
    {IDC_Label4, 4},
};

}  // namespace

// Spans over constant static arrays, valid for the whole run of the program.
std::span<const win::ControlDef> WizardControls() { return kControls; }
std::span<const PageControl> PageControls() { return kPageControls; }

}  // namespace setup
