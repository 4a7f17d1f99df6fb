#pragma once
// The configuration box (CfgBox): banner strip, five tab sheets with the user's choices, the
// About/Website/Close buttons and the "created with" line. It shows a Settings value and reads
// one back; what its buttons and links open is left to the owner through ConfigBoxActions.

#include <windows.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/language.h"
#include "common/settings/choice_rules.h"
#include "common/settings/settings.h"
#include "gfx/bitmap32.h"
#include "saver/configbox_layout.h"
#include "gfx/dib_section_win.h"
#include "win/dialog.h"
#include "handles/handles.h"

namespace saver {

// What the box takes from the package besides the settings.
struct ConfigBoxContent {
    std::string website;
    std::string bannerLink;
    bool hasBanner = false;
    std::array<bool, 5> hiddenTabs{};        // General, Position, Effects, Sound, Behavior
    bool allowOwnPlaylist = true;
    int melodyCount = 0;
    bool multipleMonitors = false;
};

class ConfigBoxActions {
public:
    virtual ~ConfigBoxActions() = default;
    virtual void AboutClicked() = 0;
    virtual void WebsiteClicked() = 0;
    virtual void LinkClicked() = 0;
    virtual void BannerClicked() = 0;
    virtual void PlaylistEditorClicked() = 0;
    virtual void PhotoFrameClicked() = 0;
    virtual void EffectClicked(int index) = 0;
    virtual void CloseRequested() = 0;
};

class ConfigBox {
public:
    explicit ConfigBox(ConfigBoxActions& actions);
    ~ConfigBox();
    ConfigBox(const ConfigBox&) = delete;
    ConfigBox& operator=(const ConfigBox&) = delete;

    // Builds the whole box, hidden, as a child of `owner` at 0,0 with its designed state.
    // `effectNames` fills the effect list in catalogue order.
    void Create(HWND owner, const std::vector<std::string>& effectNames);

    HWND hwnd() const;             // CfgBox
    HWND control(int id) const;    // any control or pane of the box by id
    SIZE designedSize() const;     // CfgBox's size in screen pixels

    // Every caption through the process-wide language table, decorations added after the lookup.
    void RenameControls(const common::LanguageTable& translations);

    // Fills the controls from `settings`.
    void ShowSettings(const settings::Settings& settings);
    // The Website button, the tabs the package hides and the dual-monitor group.
    void ApplyPackageContent(const ConfigBoxContent& content);
    // The banner strip with `picture` centred in it (empty: an empty frame), or the box without
    // the strip, that much shorter.
    void ShowBannerStrip(const ConfigBoxContent& content, const gfx::Bitmap32& picture);
    // The playlist group without the user's own playlist, or with nothing built in to play.
    void ApplyPlaylistRules(const ConfigBoxContent& content);
    // The box's height in screen pixels as shown now.
    int currentHeight() const;

    // The settings as the controls show them, over `base` for anything they cannot hold.
    settings::Settings CollectSettings(settings::Settings base) const;

    // The effect preview picture (drawn in ImgPreviewTrans); empty shows a black frame.
    void SetPreviewPicture(const gfx::Bitmap32& picture);
    // The bitmap ImgPreviewTrans shows, for the transitions that paint on it.
    win::DibSection& previewSurface() { return preview_; }
    // The effect list's current item, -1 when none is.
    int CurrentEffectIndex() const;

private:
    class PaneDialog;
    friend class PaneDialog;

    INT_PTR OnPaneMessage(HWND pane, UINT msg, WPARAM wp, LPARAM lp);
    void OnCommand(int id, int code);
    void OnNotify(const NMHDR& nm);
    void SelectTab(int tabIndex);
    void SetChecked(int id, bool checked);
    bool IsChecked(int id) const;
    void SizeButtonClicked();
    void PositionButtonClicked();
    void OrderButtonClicked();
    void ExitBoxChanged(int id);
    void SetAllEffects(bool checked);
    void DrawPicture(const DRAWITEMSTRUCT& item);
    void FitLinkToCaption();

    ConfigBoxActions& actions_;
    int dpi_ = 96;
    win::UniqueGdiObject font_;
    win::UniqueGdiObject linkFont_;
    std::map<Pane, std::unique_ptr<PaneDialog>> panes_;
    std::unique_ptr<PaneDialog> box_;
    std::vector<Pane> visibleTabs_;
    std::string bannerLink_;
    win::DibSection banner_;
    win::DibSection preview_;

    // The group codes: kept on the groups, set by their buttons' handlers, read when saving.
    settings::SizeChoice sizeCode_ = settings::SizeChoice::Resize;
    settings::PositionChoice positionCode_ = settings::PositionChoice::Center;
    settings::OrderChoice orderCode_ = settings::OrderChoice::Sequential;
};

}  // namespace saver
