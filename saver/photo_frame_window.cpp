/*
 * Builds the photo frame options dialog from a control table in code, scaled to the screen DPI,
 * with each caption translated. ShowModal copies the user's settings into user_, runs the dialog
 * and writes them back only on OK. The boxes start from show::BoxesOf over the package's options
 * and the user's. Defaults shows the package's values alone and sets toPackage_, so that OK then
 * forgets the user's frame choices instead of storing the boxes. Any later click on a box clears
 * toPackage_ again.
 */
#include "saver/photo_frame_window.h"

#include "saver/resource.h"
#include "win/strings.h"
#include "win/window.h"

namespace saver {

namespace {

// Client size in pixels before ScalePixels scales it to dpi_.
constexpr int kClientWidth = 352;
constexpr int kClientHeight = 266;

constexpr DWORD kVisible = WS_VISIBLE;
// Every control starts a group of its own, except the strong radio button, which joins the gentle
// one's so the two act as one radio group.
constexpr DWORD kGroupBox = kVisible | BS_GROUPBOX | WS_GROUP;
constexpr DWORD kCheck = kVisible | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
constexpr DWORD kButton = kVisible | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

// A row that ends in a group box id belongs to that box; the three push buttons carry none.
constexpr win::ControlDef kControls[] = {
    {"gbFrameMotion", IDC_gbFrameMotion, L"BUTTON", nullptr, kGroupBox, 0, 8, 6, 336, 86},
    {"cbDrift", IDC_cbDrift, L"BUTTON", nullptr, kCheck, 0, 16, 20, 310, 17, IDC_gbFrameMotion},
    {"rbGentleDrift", IDC_rbGentleDrift, L"BUTTON", nullptr, kVisible | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0,
     36, 42, 290, 17, IDC_gbFrameMotion},
    {"rbStrongDrift", IDC_rbStrongDrift, L"BUTTON", nullptr, kVisible | BS_AUTORADIOBUTTON, 0, 36, 62, 290, 17,
     IDC_gbFrameMotion},
    {"gbFrameLayout", IDC_gbFrameLayout, L"BUTTON", nullptr, kGroupBox, 0, 8, 98, 336, 70},
    {"cbBlurFill", IDC_cbBlurFill, L"BUTTON", nullptr, kCheck, 0, 16, 20, 310, 17, IDC_gbFrameLayout},
    {"cbPortraitPairs", IDC_cbPortraitPairs, L"BUTTON", nullptr, kCheck, 0, 16, 44, 310, 17, IDC_gbFrameLayout},
    {"gbFramePower", IDC_gbFramePower, L"BUTTON", nullptr, kGroupBox, 0, 8, 174, 336, 46},
    {"cbHalfRateOnBattery", IDC_cbHalfRateOnBattery, L"BUTTON", nullptr, kCheck, 0, 16, 20, 310, 17, IDC_gbFramePower},
    {"btnFrameDefaults", IDC_btnFrameDefaults, L"BUTTON", nullptr, kButton, 0, 8, 232, 83, 25},
    {"btnFrameOK", IDC_btnFrameOK, L"BUTTON", nullptr, kButton | BS_DEFPUSHBUTTON, 0, 170, 232, 83, 25},
    {"btnFrameCancel", IDC_btnFrameCancel, L"BUTTON", nullptr, kButton, 0, 261, 232, 83, 25},
};

struct Caption {
    int id;
    const char* key;
};
// The keys are the English captions given to Translate; the "&" marks each control's access key.
constexpr Caption kCaptions[] = {
    {IDC_gbFrameMotion, "Motion"},
    {IDC_cbDrift, "&Drift: pan and zoom slowly over each photo"},
    {IDC_rbGentleDrift, "&Gentle"},
    {IDC_rbStrongDrift, "&Strong"},
    {IDC_gbFrameLayout, "Layout"},
    {IDC_cbBlurFill, "&Blurred photo instead of bars"},
    {IDC_cbPortraitPairs, "&Two portrait photos side by side"},
    {IDC_gbFramePower, "Power"},
    {IDC_cbHalfRateOnBattery, "&Half the frame rate of transitions on battery"},
    {IDC_btnFrameDefaults, "D&efaults"},
    {IDC_btnFrameOK, "OK"},
    {IDC_btnFrameCancel, "Cancel"},
};

}  // namespace

bool PhotoFrameWindow::ShowModal(HWND owner, const package::FrameOptions* package, settings::Settings& user,
                                 const common::LanguageTable& translations) {
    // Reset on every call so the object can be shown again; with toPackage_ false, OK stores the
    // boxes unless Defaults is pressed.
    package_ = package;
    user_ = user;
    toPackage_ = false;
    translations_ = &translations;
    // Any other result, such as Cancel or closing the window, leaves `user` untouched.
    if (RunModal(IDD_PHOTOFRAME, owner) != IDOK) return false;
    user = user_;
    return true;
}

void PhotoFrameWindow::OnInit() {
    dpi_ = win::ScreenDpi();
    // A negative height asks for a character height: 8 points at 96 DPI gives MulDiv(8, 96, 72) =
    // 11, so -11 pixels.
    font_.reset(::CreateFontW(-::MulDiv(8, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma"));
    win::CreateControls(hwnd(), kControls, static_cast<HFONT>(font_.get()), dpi_);
    win::CentreWithClientSize(hwnd(), win::ScalePixels(kClientWidth, dpi_), win::ScalePixels(kClientHeight, dpi_));
    ::SetWindowTextW(hwnd(), win::AnsiToWide(translations_->Translate("Photo frame")).c_str());
    for (const Caption& c : kCaptions)
        ::SetWindowTextW(Item(c.id), win::AnsiToWide(translations_->Translate(c.key)).c_str());
    ShowBoxes(show::BoxesOf(package_, user_));
    SetChecked(IDC_cbHalfRateOnBattery, user_.halfRateOnBattery);
    // Pairs are chosen from the pictures' sizes, which only the package's entry gives.
    if (!package_) ::EnableWindow(Item(IDC_cbPortraitPairs), FALSE);
}

void PhotoFrameWindow::SetChecked(int id, bool checked) {
    ::SendMessageW(Item(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool PhotoFrameWindow::IsChecked(int id) const { return ::SendMessageW(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void PhotoFrameWindow::ShowBoxes(const show::FrameBoxes& boxes) {
    SetChecked(IDC_cbDrift, boxes.drift);
    // Exactly one of the two radio buttons is checked, as strongDrift says.
    SetChecked(IDC_rbGentleDrift, !boxes.strongDrift);
    SetChecked(IDC_rbStrongDrift, boxes.strongDrift);
    SetChecked(IDC_cbBlurFill, boxes.blurFill);
    SetChecked(IDC_cbPortraitPairs, boxes.portraitPairs);
    // Brings the radio buttons' enabled state in line with the drift box just set, after Defaults
    // as well.
    DriftClicked();
}

show::FrameBoxes PhotoFrameWindow::Boxes() const {
    // In FrameBoxes' order: drift, strong drift, blurred fill, portrait pairs, as ShowBoxes reads
    // them.
    return {IsChecked(IDC_cbDrift), IsChecked(IDC_rbStrongDrift), IsChecked(IDC_cbBlurFill),
            IsChecked(IDC_cbPortraitPairs)};
}

// The strength means something only while drift is on.
void PhotoFrameWindow::DriftClicked() {
    const BOOL enable = IsChecked(IDC_cbDrift) ? TRUE : FALSE;
    ::EnableWindow(Item(IDC_rbGentleDrift), enable);
    ::EnableWindow(Item(IDC_rbStrongDrift), enable);
}

INT_PTR PhotoFrameWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_COMMAND) return Dialog::HandleMessage(msg, wp, lp);
    switch (LOWORD(wp)) {
        case IDOK:
        case IDC_btnFrameOK:
            if (toPackage_) {
                // After Defaults with no later click, the user's frame choices are dropped, so the
                // package's values apply rather than being stored as the user's.
                show::ForgetFrameChoices(user_);
            } else {
                show::StoreBoxes(Boxes(), user_);
            }
            // The battery box is stored on both paths.
            user_.halfRateOnBattery = IsChecked(IDC_cbHalfRateOnBattery);
            ::EndDialog(hwnd(), IDOK);
            return TRUE;
        case IDCANCEL:
        case IDC_btnFrameCancel:
            ::EndDialog(hwnd(), IDCANCEL);
            return TRUE;
        case IDC_btnFrameDefaults: {
            // Works on a copy, so user_ keeps the user's choices until OK; Cancel after Defaults
            // changes nothing.
            settings::Settings packageOnly = user_;
            show::ForgetFrameChoices(packageOnly);
            ShowBoxes(show::BoxesOf(package_, packageOnly));
            // A default-constructed Settings gives the default battery value.
            SetChecked(IDC_cbHalfRateOnBattery, settings::Settings{}.halfRateOnBattery);
            toPackage_ = true;
            return TRUE;
        }
        case IDC_cbDrift:
        case IDC_rbGentleDrift:
        case IDC_rbStrongDrift:
        case IDC_cbBlurFill:
        case IDC_cbPortraitPairs:
            // Only clicks count; other notifications from these buttons are left unhandled.
            if (HIWORD(wp) != BN_CLICKED) return FALSE;
            // Any click after Defaults makes the boxes shown the user's own choice again.
            toPackage_ = false;
            DriftClicked();
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace saver
