#pragma once
// PlaylistWindow ("My Playlist"): the editor of the user's own playlist, shown modally from the
// configuration box. 486 x 320 client pixels, centred: the list of full paths, Add..., Remove,
// Remove All, Up and Down, a sound preview (Play, Stop) and Close. The list and its selection
// rules live in playlist::PlaylistEdit; the window shows them and plays the preview.

#include <string>

#include "common/language.h"
#include "common/playlist/playlist_edit.h"
#include "common/settings/settings_store.h"
#include "saver/mci_device.h"
#include "win/dialog.h"
#include "handles/handles.h"

namespace saver {

class PlaylistWindow final : public win::Dialog {
public:
    // Fills the list from the store (empty values left out) and updates the buttons.
    void LoadCustomPlayList(const settings::SettingsStore& store);
    // Writes the list to the store.
    void SaveCustomPlayList(settings::SettingsStore& store) const;
    // Shows the editor modally; `title` is the application title of its messages.
    void ShowModal(HWND owner, std::wstring title, const common::LanguageTable& translations);

protected:
    void OnInit() override;
    INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void ShowList();       // the list box and the buttons from the model
    void UpdateButtons();  // the model's rule, then the list box
    void btnMelodyAddClick();
    void btnPlayClick();
    void btnStopClick() { preview_.Close(); }

    playlist::PlaylistEdit edit_;
    std::wstring title_;
    const common::LanguageTable* translations_ = nullptr;  // during ShowModal
    std::wstring initialDir_;   // where the open dialog starts
    win::UniqueGdiObject glyphFont_;
    MciDevice preview_;  // MPlay: plays on after the window closes, until the next Play or Stop
};

}  // namespace saver
