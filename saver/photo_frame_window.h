#pragma once
// The "Photo frame" dialog of the configuration box: the user's own drift (slow pan and zoom) with
// its strength, the blurred fill behind pictures that leave bars, and portrait pairs. It shows the
// show's choices as they stand (the package's, with the user's over them); OK makes every box the
// user's own choice, "Defaults" gives them back to the package.

#include <windows.h>

#include "common/language.h"
#include "common/package/frame_entry.h"
#include "common/settings/settings.h"
#include "show/photo_frame.h"
#include "win/dialog.h"
#include "handles/handles.h"

namespace saver {

class PhotoFrameWindow final : public win::Dialog {
public:
    PhotoFrameWindow() = default;

    // Shows the dialog modally over `owner`; `package` is the package's entry (none: every option
    // off). Returns true after OK, with the choices in `user`; Cancel leaves `user` as it was.
    bool ShowModal(HWND owner, const package::FrameOptions* package, settings::Settings& user,
                   const common::LanguageTable& translations);

protected:
    void OnInit() override;
    INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void ShowBoxes(const show::FrameBoxes& boxes);
    show::FrameBoxes Boxes() const;
    void DriftClicked();
    void SetChecked(int id, bool checked);
    bool IsChecked(int id) const;

    const package::FrameOptions* package_ = nullptr;
    settings::Settings user_;  // the choices while the dialog is up
    // "Defaults" was the last thing done: OK leaves the choices to the package.
    bool toPackage_ = false;
    const common::LanguageTable* translations_ = nullptr;  // during ShowModal
    int dpi_ = 96;
    win::UniqueGdiObject font_;
};

}  // namespace saver
