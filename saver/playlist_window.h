#pragma once
// PlaylistWindow ("My Playlist"): the editor of the user's own playlist, shown modally from the
// configuration box. This is its frame: 486 x 320 client pixels, centred, with Close; the list,
// its buttons and the sound preview come with the playlist work.

#include "win/dialog.h"

namespace saver {

class PlaylistWindow final : public win::Dialog {
public:
    void ShowModal(HWND owner);

protected:
    void OnInit() override;
    INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
};

}  // namespace saver
