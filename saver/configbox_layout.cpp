/*
 * Holds the configuration box's whole design as constant tables: each pane (banner strip, button
 * column, five tab sheets) with its controls' class, styles, place and parent group, the ids
 * checked at design time, and the English captions with the decoration each one adds. The
 * functions below only hand out these tables or search them, so they share no changing state and
 * can be called in any order. A box is built by walking ConfigBoxPanes() and creating each pane's
 * controls, while ControlId turns a designed name back into its resource id.
 */
#include "saver/configbox_layout.h"

#include <commctrl.h>

#include "saver/resource.h"

namespace saver {

namespace {

using win::ControlDef;

constexpr DWORD kVisible = WS_VISIBLE;
constexpr DWORD kGroupBox = kVisible | BS_GROUPBOX | WS_GROUP;
// Only the first radio of a run carries WS_GROUP, so the kRadio entries after it stay in its group
// until the next control with WS_GROUP, and auto radio buttons clear only the others in that run.
// Every other style here starts a group of its own, so a check box after the radios ends the run.
constexpr DWORD kFirstRadio = kVisible | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP;
constexpr DWORD kRadio = kVisible | BS_AUTORADIOBUTTON;
constexpr DWORD kCheck = kVisible | BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
constexpr DWORD kLabel = kVisible | SS_LEFT | WS_GROUP;
constexpr DWORD kButton = kVisible | BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
// A picture: painted by its owner, clicks reported.
constexpr DWORD kPicture = kVisible | SS_OWNERDRAW | SS_NOTIFY;
// A lowered frame around a picture: its owner draws the edge only, never the inside.
constexpr DWORD kFrame = kVisible | SS_OWNERDRAW;

// Places are left, top within the named parent (0 = the pane), as designed.
constexpr ControlDef kBanner[] = {
    {"imgBanner", IDC_imgBanner, L"STATIC", nullptr, kPicture, 0, 23, 6, 468, 60},
    {"PanelWebBanner", IDC_PanelWebBanner, L"STATIC", nullptr, kFrame, 0, 22, 5, 470, 62},
};

// Entries without a last field sit directly on the pane. The button column shares left 418, with
// rows 32 apart from top 28, so btnPhotoFrame at 92 follows btnWebsite at 60.
constexpr ControlDef kControls[] = {
    {"btnAbout", IDC_btnAbout, L"BUTTON", nullptr, kButton, 0, 418, 28, 83, 25},
    {"btnWebsite", IDC_btnWebsite, L"BUTTON", nullptr, kButton, 0, 418, 60, 83, 25},
    {"btnClose", IDC_btnClose, L"BUTTON", nullptr, kButton | BS_DEFPUSHBUTTON, 0, 418, 263, 83, 25},
    // Below the two the box always had, in the column's free space.
    {"btnPhotoFrame", IDC_btnPhotoFrame, L"BUTTON", nullptr, kButton, 0, 418, 92, 83, 25},
    // As wide as its caption (set when the caption is).
    {"Link", IDC_Link, L"STATIC", nullptr, kLabel | SS_NOTIFY | SS_NOPREFIX, 0, 12, 292, 260, 14},
    {"PageControl", IDC_PageControl, WC_TABCONTROLW, nullptr,
     kVisible | WS_TABSTOP | WS_GROUP | TCS_HOTTRACK | TCS_FIXEDWIDTH | WS_CLIPSIBLINGS, 0, 10, 7, 399, 281},
};

// Controls naming a group box are placed inside it, so lblDisplayEach at 16,26 in gbImageDuration
// (at 8,6) lands at 24,32 on the pane. The spin's zero place is left to UDS_AUTOBUDDY and
// UDS_ALIGNRIGHT, which attach it to the window created just before it and set it at that window's
// right edge.
constexpr ControlDef kGeneral[] = {
    {"gbImageDuration", IDC_gbImageDuration, L"BUTTON", nullptr, kGroupBox, 0, 8, 6, 375, 56},
    {"lblDisplayEach", IDC_lblDisplayEach, L"STATIC", nullptr, kLabel, 0, 16, 26, 150, 14, IDC_gbImageDuration},
    {"edSeconds", IDC_edSeconds, L"EDIT", nullptr, kVisible | WS_TABSTOP | WS_GROUP | ES_NUMBER | ES_LEFT,
     WS_EX_CLIENTEDGE, 170, 22, 56, 21, IDC_gbImageDuration},
    {"edSecondsSpin", IDC_edSecondsSpin, UPDOWN_CLASSW, nullptr,
     kVisible | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_AUTOBUDDY | UDS_NOTHOUSANDS, 0, 0, 0, 0, 0},
    {"lblSeconds", IDC_lblSeconds, L"STATIC", nullptr, kLabel, 0, 234, 26, 120, 14, IDC_gbImageDuration},
    {"gbOrder", IDC_gbOrder, L"BUTTON", nullptr, kGroupBox, 0, 8, 70, 375, 96},
    {"rbSequential", IDC_rbSequential, L"BUTTON", nullptr, kFirstRadio, 0, 16, 20, 165, 17, IDC_gbOrder},
    {"rbRandom", IDC_rbRandom, L"BUTTON", nullptr, kRadio, 0, 16, 44, 165, 17, IDC_gbOrder},
    {"rbMixed", IDC_rbMixed, L"BUTTON", nullptr, kRadio, 0, 16, 68, 165, 17, IDC_gbOrder},
    // Beside the orders they belong to: resuming beside Sequential, starting afresh between the two
    // orders that otherwise remember.
    {"cbResume", IDC_cbResume, L"BUTTON", nullptr, kCheck, 0, 190, 20, 175, 17, IDC_gbOrder},
    {"cbStartAfresh", IDC_cbStartAfresh, L"BUTTON", nullptr, kCheck | WS_DISABLED, 0, 190, 56, 175, 17, IDC_gbOrder},
    {"gbStartup", IDC_gbStartup, L"BUTTON", nullptr, kGroupBox, 0, 8, 174, 375, 56},
    {"cbDesktop", IDC_cbDesktop, L"BUTTON", nullptr, kCheck, 0, 16, 24, 340, 17, IDC_gbStartup},
};

// The four size radios are 24 apart from top 20. The label under them explains the " *" that
// kCaptions appends to the two resize captions. The position group and both its radios start
// disabled.
constexpr ControlDef kPosition[] = {
    {"gbSize", IDC_gbSize, L"BUTTON", nullptr, kGroupBox, 0, 8, 6, 375, 140},
    {"rbSizeResize", IDC_rbSizeResize, L"BUTTON", nullptr, kFirstRadio, 0, 16, 20, 340, 17, IDC_gbSize},
    {"rbSizeResizeBig", IDC_rbSizeResizeBig, L"BUTTON", nullptr, kRadio, 0, 16, 44, 340, 17, IDC_gbSize},
    {"rbSizeStretch", IDC_rbSizeStretch, L"BUTTON", nullptr, kRadio, 0, 16, 68, 340, 17, IDC_gbSize},
    {"rbSizeNone", IDC_rbSizeNone, L"BUTTON", nullptr, kRadio, 0, 16, 92, 340, 17, IDC_gbSize},
    {"lblKeepsAspect", IDC_lblKeepsAspect, L"STATIC", nullptr, kLabel, 0, 16, 118, 340, 14, IDC_gbSize},
    {"gbPosition", IDC_gbPosition, L"BUTTON", nullptr, kGroupBox | WS_DISABLED, 0, 8, 154, 375, 76},
    {"rbPosCenter", IDC_rbPosCenter, L"BUTTON", nullptr, kFirstRadio | WS_DISABLED, 0, 16, 20, 340, 17, IDC_gbPosition},
    {"rbPosRandom", IDC_rbPosRandom, L"BUTTON", nullptr, kRadio | WS_DISABLED, 0, 16, 44, 340, 17, IDC_gbPosition},
};

// The list is a header-less report view with one selection, shown even without focus. The preview
// picture is inset 2 pixels on every side of its frame: 244+2=246 left, 78+2=80 top, 123-4=119
// wide and 99-4=95 high, so the frame's edge stays visible around it.
constexpr ControlDef kEffects[] = {
    {"gbEffectSelection", IDC_gbEffectSelection, L"BUTTON", nullptr, kGroupBox, 0, 8, 4, 375, 184},
    {"lbEffects", IDC_lbEffects, WC_LISTVIEWW, nullptr,
     kVisible | WS_TABSTOP | WS_GROUP | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
     WS_EX_CLIENTEDGE, 12, 18, 220, 158, IDC_gbEffectSelection},
    {"btnSelectAll", IDC_btnSelectAll, L"BUTTON", nullptr, kButton, 0, 244, 18, 123, 25, IDC_gbEffectSelection},
    {"btnSelectNone", IDC_btnSelectNone, L"BUTTON", nullptr, kButton, 0, 244, 48, 123, 25, IDC_gbEffectSelection},
    // The picture sits inside its lowered frame, so it comes first (above the frame).
    {"ImgPreviewTrans", IDC_ImgPreviewTrans, L"STATIC", nullptr, kPicture, 0, 246, 80, 119, 95, IDC_gbEffectSelection},
    {"pnlPreviewFrame", IDC_pnlPreviewFrame, L"STATIC", nullptr, kFrame, 0, 244, 78, 123, 99, IDC_gbEffectSelection},
    {"gbEffectSpeed", IDC_gbEffectSpeed, L"BUTTON", nullptr, kGroupBox, 0, 8, 194, 375, 54},
    {"lblSmooth", IDC_lblSmooth, L"STATIC", nullptr, kLabel, 0, 16, 24, 60, 14, IDC_gbEffectSpeed},
    {"tbEffectSpeed", IDC_tbEffectSpeed, TRACKBAR_CLASSW, nullptr,
     kVisible | WS_TABSTOP | WS_GROUP | TBS_HORZ | TBS_AUTOTICKS | TBS_BOTTOM, 0, 80, 16, 230, 30, IDC_gbEffectSpeed},
    {"lblFast", IDC_lblFast, L"STATIC", nullptr, kLabel, 0, 318, 24, 50, 14, IDC_gbEffectSpeed},
};

// The three check boxes end at 68+17=85, and the two playlist radios and the editor button start
// at 100. A shorter group therefore drops them while keeping the check boxes.
constexpr ControlDef kSound[] = {
    {"gbSoundGeneral", IDC_gbSoundGeneral, L"BUTTON", nullptr, kGroupBox, 0, 8, 6, 375, 48},
    {"cbMute", IDC_cbMute, L"BUTTON", nullptr, kCheck, 0, 16, 20, 340, 17, IDC_gbSoundGeneral},
    // Heights 95 and 111 (the group without its playlist choices) leave room for the check boxes only.
    {"gbPlaylist", IDC_gbPlaylist, L"BUTTON", nullptr, kGroupBox, 0, 8, 62, 375, 160},
    {"cbLoop", IDC_cbLoop, L"BUTTON", nullptr, kCheck, 0, 16, 20, 340, 17, IDC_gbPlaylist},
    {"cbShuffle", IDC_cbShuffle, L"BUTTON", nullptr, kCheck, 0, 16, 44, 340, 17, IDC_gbPlaylist},
    {"cbPlayOneRandom", IDC_cbPlayOneRandom, L"BUTTON", nullptr, kCheck, 0, 16, 68, 340, 17, IDC_gbPlaylist},
    {"rbPlayBuiltIn", IDC_rbPlayBuiltIn, L"BUTTON", nullptr, kFirstRadio, 0, 16, 100, 190, 17, IDC_gbPlaylist},
    {"rbPlayMyOwn", IDC_rbPlayMyOwn, L"BUTTON", nullptr, kRadio, 0, 16, 124, 190, 17, IDC_gbPlaylist},
    {"btnPlaylistEditor", IDC_btnPlaylistEditor, L"BUTTON", nullptr, kButton, 0, 220, 120, 140, 25, IDC_gbPlaylist},
};

// Both dual-monitor controls have WS_VISIBLE masked off, so they start hidden. The group is the
// only control here with designed text, and kCaptions has no entry for it.
constexpr ControlDef kBehavior[] = {
    {"gbExitConditions", IDC_gbExitConditions, L"BUTTON", nullptr, kGroupBox, 0, 8, 6, 375, 124},
    {"cbExitMouseMove", IDC_cbExitMouseMove, L"BUTTON", nullptr, kCheck, 0, 16, 20, 340, 17, IDC_gbExitConditions},
    {"cbExitMouseButton", IDC_cbExitMouseButton, L"BUTTON", nullptr, kCheck, 0, 16, 44, 340, 17, IDC_gbExitConditions},
    {"cbExitKeyboard", IDC_cbExitKeyboard, L"BUTTON", nullptr, kCheck, 0, 16, 68, 340, 17, IDC_gbExitConditions},
    {"cbExitEscape", IDC_cbExitEscape, L"BUTTON", nullptr, kCheck, 0, 16, 92, 340, 17, IDC_gbExitConditions},
    // Shown only on systems with more than one monitor.
    {"gbDualMonitor", IDC_gbDualMonitor, L"BUTTON", L"Dual Monitor Support", kGroupBox & ~WS_VISIBLE, 0, 8, 138, 375, 48},
    {"cbDisableDualMonitor", IDC_cbDisableDualMonitor, L"BUTTON", nullptr, kCheck & ~WS_VISIBLE, 0, 16, 20, 340, 17,
     IDC_gbDualMonitor},
};

// The five sheets follow the same order as ConfigBoxContent::hiddenTabs: General, Position,
// Effects, Sound, Behavior. Each pane's name and id are searched by ControlId just as its
// controls' are.
constexpr PaneDef kPanes[] = {
    {Pane::Banner, "BannerPlaceHolderPanel", IDC_BannerPlaceHolderPanel, kBanner},
    {Pane::Controls, "ConfigControlsPanel", IDC_ConfigControlsPanel, kControls},
    {Pane::General, "tsGeneral", IDC_tsGeneral, kGeneral},
    {Pane::Position, "tsPosition", IDC_tsPosition, kPosition},
    {Pane::Effects, "tsEffects", IDC_tsEffects, kEffects},
    {Pane::Sound, "tsSound", IDC_tsSound, kSound},
    {Pane::Behavior, "tsBehavior", IDC_tsBehavior, kBehavior},
};

// Each radio run has exactly one designed pick, matching the group codes ConfigBox starts with
// (Sequential, Resize, Center), plus built-in play. Repeat and three of the four exit conditions
// start checked, but ESC does not.
constexpr int kDesignedChecked[] = {
    IDC_rbSequential, IDC_rbSizeResize, IDC_rbPosCenter, IDC_rbPlayBuiltIn, IDC_cbLoop,
    IDC_cbExitMouseMove, IDC_cbExitMouseButton, IDC_cbExitKeyboard,
};

// Each entry holds an id, the text that is looked up, and a suffix appended after the lookup, so
// translations never see the "..." or " *". An '&' marks the letter underlined as the control's
// mnemonic. The tab sheets take their captions through their pane ids.
constexpr Caption kCaptions[] = {
    {IDC_btnAbout, "About", "..."},
    {IDC_btnClose, "Close", ""},
    {IDC_btnWebsite, "Website", "..."},
    {IDC_btnPhotoFrame, "Photo frame", "..."},
    {IDC_Link, "This screen saver was created with Lumivista", ""},
    {IDC_lblDisplayEach, "&Display each image for", ""},
    {IDC_lblSeconds, "seconds", ""},
    {IDC_rbMixed, "&Shuffle", ""},
    {IDC_rbRandom, "&Random", ""},
    {IDC_rbSequential, "&Sequential", ""},
    {IDC_cbDesktop, "S&tart image painting on Desktop", ""},
    {IDC_cbResume, "Res&ume", ""},
    {IDC_cbStartAfresh, "Start &afresh each time", ""},
    {IDC_gbImageDuration, "Image Duration", ""},
    {IDC_gbOrder, "Item Order", ""},
    {IDC_gbStartup, "Startup", ""},
    {IDC_tsGeneral, "General", ""},
    {IDC_tsPosition, "Position", ""},
    {IDC_gbPosition, "Item Position", ""},
    {IDC_rbPosCenter, "&Center", ""},
    {IDC_rbPosRandom, "R&andom position", ""},
    {IDC_gbSize, "Item Size", ""},
    {IDC_lblKeepsAspect, "* Maintains aspect ratio", ""},
    {IDC_rbSizeNone, "&Do not change size", ""},
    {IDC_rbSizeResize, "&Resize to fit screen", " *"},
    {IDC_rbSizeResizeBig, "Resize &only if too big to fit screen", " *"},
    {IDC_rbSizeStretch, "&Stretch to fit screen", ""},
    {IDC_tsEffects, "Effects", ""},
    {IDC_gbEffectSelection, "Selection", ""},
    {IDC_btnSelectAll, "Select All", ""},
    {IDC_btnSelectNone, "Select None", ""},
    {IDC_gbEffectSpeed, "Speed", ""},
    {IDC_lblSmooth, "Smooth", ""},
    {IDC_lblFast, "Fast", ""},
    {IDC_tsSound, "Sound", ""},
    {IDC_gbSoundGeneral, "General", ""},
    {IDC_cbMute, "&Mute sounds", ""},
    {IDC_gbPlaylist, "Music Playlist", ""},
    {IDC_btnPlaylistEditor, "Edit My Playlist...", ""},
    {IDC_cbLoop, "&Repeat playlist", ""},
    {IDC_cbPlayOneRandom, "S&elect and play just one random playlist item", ""},
    {IDC_cbShuffle, "&Shuffle playlist item order", ""},
    {IDC_rbPlayBuiltIn, "&Use built-in playlist", ""},
    {IDC_rbPlayMyOwn, "Us&e my own playlist", ""},
    {IDC_tsBehavior, "Behavior", ""},
    {IDC_gbExitConditions, "Exit Conditions", ""},
    {IDC_cbExitEscape, "&ESC Button", ""},
    {IDC_cbExitKeyboard, "&Keyboard Button", ""},
    {IDC_cbExitMouseButton, "Mouse &Button Click", ""},
    {IDC_cbExitMouseMove, "&Mouse Move", ""},
    {IDC_cbDisableDualMonitor, "&Disable Dual Monitor Support", ""},
};

}  // namespace

// The tables have static storage, so the returned span stays valid for the whole program.
std::span<const PaneDef> ConfigBoxPanes() { return kPanes; }

// A linear search over the seven panes. A Pane with no entry falls back to the first one, the
// banner, so the caller always gets a definition and never a failure.
const PaneDef& ConfigBoxPane(Pane pane) {
    for (const PaneDef& p : kPanes)
        if (p.pane == pane) return p;
    return kPanes[0];
}

std::span<const int> DesignedChecked() { return kDesignedChecked; }

std::span<const Caption> ConfigBoxCaptions() { return kCaptions; }

// Searches pane by pane in table order, checking the pane's own name before its controls, and the
// first exact, case-sensitive match wins. For example, "tsSound" matches at the sixth pane's name,
// while "cbMute" is found among that pane's controls.
int ControlId(std::string_view name) {
    for (const PaneDef& p : kPanes) {
        if (name == p.name) return p.id;
        for (const ControlDef& c : p.controls)
            if (name == c.name) return c.id;
    }
    // No name matched. Zero is the same value that marks "the pane itself" in a control's parent
    // field.
    return 0;
}

}  // namespace saver
