/*
 * Builds the configuration box out of nested modeless PaneDialog windows: a root box holding a
 * banner strip and a controls panel, with tab sheets inside the controls panel. Every pane sends
 * its messages to OnPaneMessage, and control(id) finds any control by searching the panes. Create
 * fills panes_, and the other methods rely on it having run. Settings move between fields and
 * widgets through descriptor tables, the radio groups' choices are cached by their click handlers,
 * and user actions go out through ConfigBoxActions.
 */
#include "saver/configbox.h"

#include <commctrl.h>

#include <algorithm>
#include <variant>

#include "common/language.h"
#include "gfx/compose/colorref.h"
#include "gfx/draw.h"
#include "saver/resource.h"
#include "win/strings.h"
#include "win/window.h"

namespace saver {

using settings::OrderChoice;
using settings::PositionChoice;
using settings::SizeChoice;

namespace {

// Each row pairs a radio button with its choice; the handlers scan the rows both to find the
// checked button and to find the button that was clicked.
struct SizeButton { int id; SizeChoice code; };
constexpr SizeButton kSizeButtons[] = {
    {IDC_rbSizeResize, SizeChoice::Resize},
    {IDC_rbSizeStretch, SizeChoice::Stretch},
    {IDC_rbSizeNone, SizeChoice::None},
    {IDC_rbSizeResizeBig, SizeChoice::ResizeBig},
};
struct PositionButton { int id; PositionChoice code; };
constexpr PositionButton kPositionButtons[] = {
    {IDC_rbPosCenter, PositionChoice::Center},
    {IDC_rbPosRandom, PositionChoice::Random},
};
struct OrderButton { int id; OrderChoice code; };
constexpr OrderButton kOrderButtons[] = {
    {IDC_rbSequential, OrderChoice::Sequential},
    {IDC_rbRandom, OrderChoice::Random},
    {IDC_rbMixed, OrderChoice::Shuffle},
};
// In the order of the exit-condition rule's states.
constexpr int kExitBoxes[] = {IDC_cbExitMouseMove, IDC_cbExitMouseButton, IDC_cbExitKeyboard, IDC_cbExitEscape};

// Playlist group-box heights in 96-DPI pixels for the two reduced layouts.
constexpr int kPlaylistHeightWithoutOwnChoice = 95;
constexpr int kPlaylistHeightSingleMelody = 111;

// Linear search; 0 when no row has the code.
template <typename Table>
int IdOf(const Table& table, decltype(table[0].code) code) {
    for (const auto& row : table)
        if (row.code == code) return row.id;
    return 0;
}

// Returns a pointer into the static pane tables, or null when no pane declares the id.
const win::ControlDef* FindDef(int id) {
    for (const PaneDef& p : ConfigBoxPanes())
        for (const win::ControlDef& c : p.controls)
            if (c.id == id) return &c;
    return nullptr;
}

// 8 points converted to pixels at the screen DPI, as in the about window.
HFONT MakeFont(int dpi, bool underline) {
    return ::CreateFontW(-::MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Tahoma");
}

}  // namespace

// Every pane, the root included, passes each dialog message to the one shared handler.
class ConfigBox::PaneDialog final : public win::Dialog {
public:
    explicit PaneDialog(ConfigBox& box) : box_(box) {}

protected:
    INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override { return box_.OnPaneMessage(hwnd(), msg, wp, lp); }

private:
    ConfigBox& box_;
};

ConfigBox::ConfigBox(ConfigBoxActions& actions) : actions_(actions) {}

ConfigBox::~ConfigBox() = default;

// Null until Create has made the root box.
HWND ConfigBox::hwnd() const { return box_ ? box_->hwnd() : nullptr; }

// A pane's own id returns the pane window; otherwise only direct children are found. Tab sheets
// are matched by their pane id, since they are children of the controls panel.
HWND ConfigBox::control(int id) const {
    for (const auto& [pane, dialog] : panes_) {
        if (ConfigBoxPane(pane).id == id) return dialog->hwnd();
        if (HWND h = ::GetDlgItem(dialog->hwnd(), id)) return h;
    }
    return nullptr;
}

SIZE ConfigBox::designedSize() const {
    return {win::ScalePixels(kCfgBoxWidth, dpi_), win::ScalePixels(kCfgBoxHeight, dpi_)};
}

void ConfigBox::Create(HWND owner, const std::vector<std::string>& effectNames) {
    dpi_ = win::ScreenDpi();
    font_.reset(MakeFont(dpi_, false));
    linkFont_.reset(MakeFont(dpi_, true));
    HFONT font = static_cast<HFONT>(font_.get());

    // The root box uses the same empty template as the panes and is then given IDC_CfgBox as its
    // id.
    box_ = std::make_unique<PaneDialog>(*this);
    box_->CreateModeless(IDD_PANE, owner);
    ::SetWindowLongPtrW(box_->hwnd(), GWLP_ID, IDC_CfgBox);
    win::PlaceWindow(box_->hwnd(), 0, 0, kCfgBoxWidth, kCfgBoxHeight, dpi_);

    // Tab sheets look up the Controls pane with at(), which throws std::out_of_range if that pane
    // has not been created yet.
    for (const PaneDef& def : ConfigBoxPanes()) {
        auto pane = std::make_unique<PaneDialog>(*this);
        // Banner and Controls sit in the root box; every other pane is a tab sheet inside
        // Controls.
        const bool isTab = def.pane != Pane::Banner && def.pane != Pane::Controls;
        HWND parent = isTab ? panes_.at(Pane::Controls)->hwnd() : box_->hwnd();
        pane->CreateModeless(IDD_PANE, parent);
        ::SetWindowLongPtrW(pane->hwnd(), GWLP_ID, def.id);
        win::CreateControls(pane->hwnd(), def.controls, font, dpi_);
        panes_[def.pane] = std::move(pane);
    }
    // Banner strip on top with kBannerHeight, controls below, filling the rest of the designed
    // height.
    win::PlaceWindow(control(IDC_BannerPlaceHolderPanel), 0, 0, kCfgBoxWidth, kBannerHeight, dpi_);
    win::PlaceWindow(control(IDC_ConfigControlsPanel), 0, kBannerHeight, kCfgBoxWidth, kCfgBoxHeight - kBannerHeight,
                     dpi_);
    ::SendMessageW(control(IDC_Link), WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_.get()), FALSE);

    // Tab sheets fill the page control's display area, above it.
    HWND tabs = control(IDC_PageControl);
    ::SendMessageW(tabs, TCM_SETITEMSIZE, 0,
                   MAKELPARAM(win::ScalePixels(kTabSize.cx, dpi_), win::ScalePixels(kTabSize.cy, dpi_)));
    // Tabs start with empty text, which RenameControls fills in; lParam keeps the pane.
    for (Pane p : kTabPanes) {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<wchar_t*>(L"");
        item.lParam = LPARAM(p);
        ::SendMessageW(tabs, TCM_INSERTITEMW, visibleTabs_.size(), reinterpret_cast<LPARAM>(&item));
        visibleTabs_.push_back(p);
    }
    // TCM_ADJUSTRECT with FALSE shrinks the tab control's client rectangle to its display area,
    // and that area is mapped into controls-panel coordinates because the sheets are children of
    // the panel.
    RECT page{};
    ::GetClientRect(tabs, &page);
    ::SendMessageW(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
    ::MapWindowPoints(tabs, control(IDC_ConfigControlsPanel), reinterpret_cast<POINT*>(&page), 2);
    // HWND_TOP places the sheets above the tab control so it does not paint over them.
    for (Pane p : kTabPanes)
        ::SetWindowPos(panes_.at(p)->hwnd(), HWND_TOP, page.left, page.top, page.right - page.left,
                       page.bottom - page.top, SWP_NOACTIVATE);

    ::SendMessageW(control(IDC_edSecondsSpin), UDM_SETRANGE32, settings::kSecondsMin, settings::kSecondsMax);
    ::SendMessageW(control(IDC_edSecondsSpin), UDM_SETPOS32, 0, 5);
    // Speed range, page size 1 and a starting position of 4, all before ShowSettings loads real
    // values.
    HWND speed = control(IDC_tbEffectSpeed);
    ::SendMessageW(speed, TBM_SETRANGE, TRUE, MAKELPARAM(settings::kEffectSpeedMin, settings::kEffectSpeedMax));
    ::SendMessageW(speed, TBM_SETPAGESIZE, 0, 1);
    ::SendMessageW(speed, TBM_SETPOS, TRUE, 4);

    HWND list = control(IDC_lbEffects);
    ListView_SetExtendedListViewStyle(list, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    RECT listArea{};
    ::GetClientRect(list, &listArea);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    // The column is the client width minus a scroll bar's width, so a vertical bar never forces a
    // horizontal one.
    column.cx = listArea.right - ::GetSystemMetrics(SM_CXVSCROLL);
    ListView_InsertColumn(list, 0, &column);
    // Item i stands for effect number i + 1 in the settings' effect string.
    for (size_t i = 0; i < effectNames.size(); ++i) {
        std::wstring name = win::AnsiToWide(effectNames[i]);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = int(i);
        item.pszText = name.data();
        ListView_InsertItem(list, &item);
    }

    // The designed default checks go in first, then the first tab is shown.
    for (int id : DesignedChecked()) SetChecked(id, true);
    SelectTab(0);
}

// Shrinks the link to its text's width in the link font, so the click area and hand cursor cover
// only the words.
void ConfigBox::FitLinkToCaption() {
    HWND link = control(IDC_Link);
    const std::wstring text = win::WindowText(link);
    SIZE extent{};
    {
        win::WindowDc dc(link);
        win::SelectedObject selected(dc.get(), linkFont_.get());
        ::GetTextExtentPoint32W(dc.get(), text.c_str(), int(text.size()), &extent);
    }
    RECT r{};
    ::GetWindowRect(link, &r);
    ::SetWindowPos(link, nullptr, 0, 0, extent.cx, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Each caption is the translated key plus its suffix; a tab sheet also updates its tab, found at
// its current index among the visible tabs.
void ConfigBox::RenameControls(const common::LanguageTable& translations) {
    HWND tabs = control(IDC_PageControl);
    for (const Caption& c : ConfigBoxCaptions()) {
        const std::wstring text = win::AnsiToWide(translations.Translate(c.key) + c.suffix);
        auto tab = std::find_if(std::begin(kTabPanes), std::end(kTabPanes),
                                [&](Pane p) { return ConfigBoxPane(p).id == c.id; });
        if (tab == std::end(kTabPanes)) {
            ::SetWindowTextW(control(c.id), text.c_str());
            continue;
        }
        // The sheet keeps its caption as window text so it survives hiding and showing tabs.
        ::SetWindowTextW(control(c.id), text.c_str());
        // A hidden tab has no item to update; its sheet's window text still holds the caption for
        // ApplyPackageContent.
        auto shown = std::find(visibleTabs_.begin(), visibleTabs_.end(), *tab);
        if (shown == visibleTabs_.end()) continue;
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text.c_str());
        ::SendMessageW(tabs, TCM_SETITEMW, shown - visibleTabs_.begin(), reinterpret_cast<LPARAM>(&item));
    }
    FitLinkToCaption();
}

namespace {

// The sixteen and the choices that came later: the box shows and collects them alike.
std::vector<settings::SettingDescriptor> AllDescriptors() {
    // The original descriptors come first, then the later ones; both ShowSettings and
    // CollectSettings walk them in this order.
    std::vector<settings::SettingDescriptor> all(settings::kSettingDescriptors.begin(),
                                                 settings::kSettingDescriptors.end());
    all.insert(all.end(), settings::kLaterChoiceDescriptors.begin(), settings::kLaterChoiceDescriptors.end());
    return all;
}

// Visitor over the field variant; string fields read as 0 because the effect list reads its string
// itself.
struct FieldReader {
    const settings::Settings& s;
    int32_t operator()(int32_t settings::Settings::*m) const { return s.*m; }
    int32_t operator()(bool settings::Settings::*m) const { return s.*m ? 1 : 0; }
    int32_t operator()(std::string settings::Settings::*) const { return 0; }
};

}  // namespace

void ConfigBox::ShowSettings(const settings::Settings& s) {
    for (const settings::SettingDescriptor& d : AllDescriptors()) {
        const int id = ControlId(d.control);
        const int32_t value = std::visit(FieldReader{s}, d.field);
        switch (d.widget) {
            case settings::Widget::SpinEdit:
                ::SendMessageW(control(IDC_edSecondsSpin), UDM_SETPOS32, 0, settings::ClampSeconds(value));
                break;
            case settings::Widget::SizePosition: {
                // Either group can come back unset, and an unset group keeps its current check;
                // the handlers then recompute the cached codes and the position group's enabled
                // state.
                settings::StretchButtons buttons = settings::ButtonsForStretch(value);
                if (buttons.size) {
                    for (const SizeButton& b : kSizeButtons) SetChecked(b.id, b.code == *buttons.size);
                }
                if (buttons.position) {
                    for (const PositionButton& b : kPositionButtons) SetChecked(b.id, b.code == *buttons.position);
                }
                SizeButtonClicked();
                PositionButtonClicked();
                break;
            }
            case settings::Widget::OrderGroup: {
                const OrderChoice order = settings::OrderForDisplayOrder(value);
                for (const OrderButton& b : kOrderButtons) SetChecked(b.id, b.code == order);
                OrderButtonClicked();
                break;
            }
            case settings::Widget::CheckBox:
                SetChecked(id, value != 0);  // the exit boxes' rule runs once, below
                break;
            case settings::Widget::RadioButton:
                // Checking one button of the pair clears the other; clearing it leaves the other alone.
                if (value != 0) SetChecked(IDC_rbPlayBuiltIn, false);
                SetChecked(id, value != 0);
                break;
            case settings::Widget::EffectList: {
                // Each byte of the string is a 1-based item number, and bytes outside 1 to count
                // are ignored; with 4 items, bytes 2 and 5 check only index 1.
                HWND list = control(id);
                const int count = ListView_GetItemCount(list);
                for (int i = 0; i < count; ++i) ListView_SetCheckState(list, i, FALSE);
                for (unsigned char c : s.*std::get<std::string settings::Settings::*>(d.field))
                    if (c >= 1 && c <= count) ListView_SetCheckState(list, c - 1, TRUE);
                break;
            }
            case settings::Widget::TrackBar:
                ::SendMessageW(control(id), TBM_SETPOS, TRUE, value);
                break;
        }
    }
    // The exit boxes are read only after every descriptor has loaded, so the rule sees all four
    // together.
    settings::ExitConditions loaded{};
    for (size_t i = 0; i < loaded.size(); ++i) loaded[i] = IsChecked(kExitBoxes[i]);
    const settings::ExitConditions kept = settings::KeepOneExitConditionAfterLoad(loaded);
    for (size_t i = 0; i < kept.size(); ++i) SetChecked(kExitBoxes[i], kept[i]);
}

// Starts from base, so fields not covered by a descriptor keep the values they came in with.
settings::Settings ConfigBox::CollectSettings(settings::Settings base) const {
    for (const settings::SettingDescriptor& d : AllDescriptors()) {
        const int id = ControlId(d.control);
        // std::get throws std::bad_variant_access if the field is not an int32_t member.
        auto setInt = [&](int32_t v) { base.*std::get<int32_t settings::Settings::*>(d.field) = v; };
        switch (d.widget) {
            case settings::Widget::SpinEdit:
                // The text as typed: a number outside the range is pulled into it.
                setInt(settings::SecondsFromText(win::WideToAnsi(win::WindowText(control(IDC_edSeconds))),
                                                 base.*std::get<int32_t settings::Settings::*>(d.field)));
                break;
            case settings::Widget::SizePosition:
                // Uses the codes cached by the click handlers, not the buttons' current checks.
                setInt(settings::StretchCode(sizeCode_, positionCode_));
                break;
            case settings::Widget::OrderGroup:
                setInt(int32_t(orderCode_));
                break;
            case settings::Widget::CheckBox:
            case settings::Widget::RadioButton:
                base.*std::get<bool settings::Settings::*>(d.field) = IsChecked(id);
                break;
            case settings::Widget::EffectList: {
                HWND list = control(id);
                std::string effects;
                const int count = ListView_GetItemCount(list);
                for (int i = 0; i < count; ++i)
                    if (ListView_GetCheckState(list, i)) effects += char(i + 1);
                base.*std::get<std::string settings::Settings::*>(d.field) = effects;
                break;
            }
            case settings::Widget::TrackBar:
                setInt(int32_t(::SendMessageW(control(id), TBM_GETPOS, 0, 0)));
                break;
        }
    }
    return base;
}

void ConfigBox::ApplyPackageContent(const ConfigBoxContent& content) {
    ::ShowWindow(control(IDC_btnWebsite), content.website.empty() ? SW_HIDE : SW_SHOW);

    // Hidden sheets lose their tab; their controls keep the loaded values and are saved as shown.
    HWND tabs = control(IDC_PageControl);
    std::vector<std::wstring> captions;
    ::SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
    visibleTabs_.clear();
    // hiddenTabs is indexed like kTabPanes; captions come from the sheets' window text set by
    // RenameControls.
    for (size_t i = 0; i < std::size(kTabPanes); ++i) {
        if (content.hiddenTabs[i]) continue;
        std::wstring caption = win::WindowText(panes_.at(kTabPanes[i])->hwnd());
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = caption.data();
        item.lParam = LPARAM(kTabPanes[i]);
        ::SendMessageW(tabs, TCM_INSERTITEMW, visibleTabs_.size(), reinterpret_cast<LPARAM>(&item));
        visibleTabs_.push_back(kTabPanes[i]);
    }
    // When every tab is hidden, SelectTab falls back to Pane::Banner and so hides every sheet.
    SelectTab(0);

    const int dualShow = content.multipleMonitors ? SW_SHOW : SW_HIDE;
    ::ShowWindow(control(IDC_gbDualMonitor), dualShow);
    ::ShowWindow(control(IDC_cbDisableDualMonitor), dualShow);
}

// Flattens the picture onto the strip colour; without a banner the controls move to the top and
// the box shrinks to the controls' height.
void ConfigBox::ShowBannerStrip(const ConfigBoxContent& content, const gfx::Bitmap32& picture) {
    bannerLink_ = content.bannerLink;
    // Transparent parts of the picture show the strip's own colour.
    const gfx::Pixel face = compose::ColorRefBytesToArgb(compose::ColorRef(::GetSysColor(COLOR_BTNFACE)));
    gfx::Bitmap32 opaque(picture.width(), picture.height(), face);
    gfx::Blend(opaque, 0, 0, picture);
    banner_.Assign(opaque);
    HWND controls = control(IDC_ConfigControlsPanel);
    const int controlsHeight = kCfgBoxHeight - kBannerHeight;
    ::ShowWindow(control(IDC_BannerPlaceHolderPanel), content.hasBanner ? SW_SHOW : SW_HIDE);
    win::PlaceWindow(controls, 0, content.hasBanner ? kBannerHeight : 0, kCfgBoxWidth, controlsHeight, dpi_);
    win::PlaceWindow(box_->hwnd(), 0, 0, kCfgBoxWidth, content.hasBanner ? kCfgBoxHeight : controlsHeight, dpi_);
    ::ShowWindow(controls, SW_SHOW);
    ::InvalidateRect(box_->hwnd(), nullptr, TRUE);
}

// Outer height in screen pixels, already scaled.
int ConfigBox::currentHeight() const {
    RECT r{};
    ::GetWindowRect(box_->hwnd(), &r);
    return r.bottom - r.top;
}

// The rules apply one after another: with one melody and no own playlist, height 111 replaces the
// 95 set just before.
void ConfigBox::ApplyPlaylistRules(const ConfigBoxContent& content) {
    // x, y and width stay as designed; only the height changes.
    const win::ControlDef* playlist = FindDef(IDC_gbPlaylist);
    auto setPlaylistHeight = [&](int height) {
        win::PlaceWindow(control(IDC_gbPlaylist), playlist->x, playlist->y, playlist->width, height, dpi_);
    };
    if (!content.allowOwnPlaylist) {
        setPlaylistHeight(kPlaylistHeightWithoutOwnChoice);
        for (int id : {IDC_rbPlayMyOwn, IDC_rbPlayBuiltIn, IDC_btnPlaylistEditor}) ::ShowWindow(control(id), SW_HIDE);
    }
    // With no built-in melodies, the own playlist is forced on and the built-in choice is
    // disabled.
    if (content.melodyCount == 0) {
        SetChecked(IDC_rbPlayBuiltIn, false);
        SetChecked(IDC_rbPlayMyOwn, true);
        ::EnableWindow(control(IDC_rbPlayBuiltIn), FALSE);
    }
    if (content.melodyCount == 1 && !content.allowOwnPlaylist) {
        for (int id : {IDC_cbShuffle, IDC_cbPlayOneRandom}) ::ShowWindow(control(id), SW_HIDE);
        setPlaylistHeight(kPlaylistHeightSingleMelody);
    }
    ::InvalidateRect(box_->hwnd(), nullptr, TRUE);
}

void ConfigBox::SetPreviewPicture(const gfx::Bitmap32& picture) {
    preview_.Assign(picture);
    ::InvalidateRect(control(IDC_ImgPreviewTrans), nullptr, FALSE);
}

// -1 when no item is selected.
int ConfigBox::CurrentEffectIndex() const {
    return int(ListView_GetNextItem(control(IDC_lbEffects), -1, LVNI_SELECTED));
}

void ConfigBox::SelectTab(int tabIndex) {
    HWND tabs = control(IDC_PageControl);
    ::SendMessageW(tabs, TCM_SETCURSEL, tabIndex, 0);
    // An index past the visible tabs maps to Pane::Banner, which is not a tab pane, so every sheet
    // is hidden.
    const Pane selected = tabIndex < int(visibleTabs_.size()) ? visibleTabs_[tabIndex] : Pane::Banner;
    for (Pane p : kTabPanes) ::ShowWindow(panes_.at(p)->hwnd(), p == selected ? SW_SHOW : SW_HIDE);
}

void ConfigBox::SetChecked(int id, bool checked) {
    ::SendMessageW(control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool ConfigBox::IsChecked(int id) const {
    return ::SendMessageW(control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ConfigBox::SizeButtonClicked() {
    // The last checked button in table order wins, and the position group is enabled only for size
    // choices that allow it.
    for (const SizeButton& b : kSizeButtons)
        if (IsChecked(b.id)) sizeCode_ = b.code;
    const BOOL enable = settings::PositionGroupEnabled(sizeCode_);
    for (int id : {IDC_gbPosition, IDC_rbPosCenter, IDC_rbPosRandom}) ::EnableWindow(control(id), enable);
}

void ConfigBox::PositionButtonClicked() {
    for (const PositionButton& b : kPositionButtons)
        if (IsChecked(b.id)) positionCode_ = b.code;
}

// The resume and start-afresh boxes are enabled according to the chosen order.
void ConfigBox::OrderButtonClicked() {
    for (const OrderButton& b : kOrderButtons)
        if (IsChecked(b.id)) orderCode_ = b.code;
    const settings::OrderMemoryBoxes boxes = settings::OrderMemoryBoxesFor(orderCode_);
    ::EnableWindow(control(IDC_cbResume), boxes.resumeEnabled);
    ::EnableWindow(control(IDC_cbStartAfresh), boxes.startAfreshEnabled);
}

// Ignores ids that are not exit boxes; only the changed box is rewritten, and only when the rule's
// result differs from its state.
void ConfigBox::ExitBoxChanged(int id) {
    const auto* box = std::find(std::begin(kExitBoxes), std::end(kExitBoxes), id);
    if (box == std::end(kExitBoxes)) return;
    settings::ExitConditions states{};
    for (size_t i = 0; i < states.size(); ++i) states[i] = IsChecked(kExitBoxes[i]);
    const size_t changed = size_t(box - std::begin(kExitBoxes));
    const settings::ExitConditions kept = settings::KeepOneExitCondition(states, changed);
    if (kept[changed] != states[changed]) SetChecked(id, kept[changed]);
}

// Checks or clears every effect item, as Select All and Select None do.
void ConfigBox::SetAllEffects(bool checked) {
    HWND list = control(IDC_lbEffects);
    const int count = ListView_GetItemCount(list);
    for (int i = 0; i < count; ++i) ListView_SetCheckState(list, i, checked);
}

void ConfigBox::OnCommand(int id, int code) {
    switch (id) {
        case IDOK:
        case IDCANCEL:
        case IDC_btnClose:
            actions_.CloseRequested();
            return;
        case IDC_btnAbout:
            actions_.AboutClicked();
            return;
        case IDC_btnWebsite:
            actions_.WebsiteClicked();
            return;
        case IDC_Link:
            if (code == STN_CLICKED) actions_.LinkClicked();
            return;
        case IDC_imgBanner:
            if (code == STN_CLICKED) actions_.BannerClicked();
            return;
        case IDC_btnPlaylistEditor:
            actions_.PlaylistEditorClicked();
            return;
        case IDC_btnPhotoFrame:
            actions_.PhotoFrameClicked();
            return;
        case IDC_btnSelectAll:
            SetAllEffects(true);
            return;
        case IDC_btnSelectNone:
            SetAllEffects(false);
            return;
        default:
            break;
    }
    // The remaining ids react only to BN_CLICKED, and any id not in the tables reaches
    // ExitBoxChanged, which ignores it.
    if (code != BN_CLICKED) return;
    for (const SizeButton& b : kSizeButtons)
        if (b.id == id) return SizeButtonClicked();
    for (const PositionButton& b : kPositionButtons)
        if (b.id == id) return PositionButtonClicked();
    for (const OrderButton& b : kOrderButtons)
        if (b.id == id) return OrderButtonClicked();
    ExitBoxChanged(id);
}

void ConfigBox::OnNotify(const NMHDR& nm) {
    if (nm.idFrom == IDC_PageControl && nm.code == TCN_SELCHANGE) {
        SelectTab(int(::SendMessageW(nm.hwndFrom, TCM_GETCURSEL, 0, 0)));
        return;
    }
    if (nm.idFrom != IDC_lbEffects) return;
    // A click on an item, selected or not, and a selection moved by the keyboard each ask for a
    // preview. A selection made by the mouse waits for its click, so one click is one request.
    if (nm.code == NM_CLICK) {
        const int item = reinterpret_cast<const NMITEMACTIVATE&>(nm).iItem;
        if (item >= 0) actions_.EffectClicked(item);
        return;
    }
    if (nm.code == LVN_ITEMCHANGED) {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(nm);
        const bool selected = (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
        // Bit 0x8000 means the left button is down, so a mouse-made selection is skipped and left
        // to the NM_CLICK that follows.
        if (selected && !(::GetKeyState(VK_LBUTTON) & 0x8000)) actions_.EffectClicked(change.iItem);
    }
}

// The frame panels get a sunken edge, the preview is drawn or filled black, and anything else is
// treated as the banner.
void ConfigBox::DrawPicture(const DRAWITEMSTRUCT& item) {
    RECT area = item.rcItem;
    if (item.CtlID == IDC_pnlPreviewFrame || item.CtlID == IDC_PanelWebBanner) {
        ::DrawEdge(item.hDC, &area, BDR_SUNKENOUTER, BF_RECT);
        return;
    }
    if (item.CtlID == IDC_ImgPreviewTrans) {
        if (preview_.empty())
            ::FillRect(item.hDC, &area, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        else
            preview_.Draw(item.hDC, area);
        return;
    }
    ::FillRect(item.hDC, &area, ::GetSysColorBrush(COLOR_BTNFACE));
    if (banner_.empty()) return;
    // Centred at its own size; a picture larger than the frame is cut on both sides.
    const int x = area.left + (area.right - area.left - banner_.width()) / 2;
    const int y = area.top + (area.bottom - area.top - banner_.height()) / 2;
    // SaveDC and RestoreDC undo the clip, so the DC goes back to the system unchanged.
    const int saved = ::SaveDC(item.hDC);
    ::IntersectClipRect(item.hDC, area.left, area.top, area.right, area.bottom);
    banner_.Draw(item.hDC, RECT{x, y, x + banner_.width(), y + banner_.height()});
    ::RestoreDC(item.hDC, saved);
}

// WM_COMMAND, WM_NOTIFY and WM_DRAWITEM are handled the same way whichever pane receives them.
INT_PTR ConfigBox::OnPaneMessage(HWND pane, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_COMMAND:
            OnCommand(LOWORD(wp), HIWORD(wp));
            return TRUE;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lp));
            return TRUE;
        case WM_DRAWITEM:
            DrawPicture(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
            return TRUE;
        case WM_CTLCOLORSTATIC:
            if (reinterpret_cast<HWND>(lp) == control(IDC_Link)) {
                HDC dc = reinterpret_cast<HDC>(wp);
                ::SetTextColor(dc, RGB(0, 0, 255));
                ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
                return reinterpret_cast<INT_PTR>(::GetSysColorBrush(COLOR_BTNFACE));
            }
            return FALSE;
        case WM_SETCURSOR: {
            HWND over = reinterpret_cast<HWND>(wp);
            // The banner shows the hand only when it has a link to open.
            const bool hand = over == control(IDC_Link) || (over == control(IDC_imgBanner) && !bannerLink_.empty());
            if (!hand) return FALSE;
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            ::SetWindowLongPtrW(pane, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

}  // namespace saver
