#pragma once
// The exit banner: a picture from the package in a border-less window centred on the screen when
// the saver ends, with a close image in its corner; a click on the picture opens the package's
// exit-banner link. The window runs its own modal loop.

#include <windows.h>

#include <string>

#include "common/files/file_path.h"
#include "common/language.h"
#include "common/package/reader.h"
#include "gfx/bitmap32.h"
#include "gfx/rect.h"
#include "gfx/dib_section_win.h"
#include "handles/handles.h"
#include "win/window.h"

namespace saver {

// Extracts the package's exit banner, shows it modally and returns when it has closed. Every
// error inside is swallowed (traced): no banner, and the caller's shutdown goes on.
void DisplayExitBanner(const common::FilePath& programPath, const package::Package& p,
                       const common::LanguageTable& translations);

class ExitBannerWindow final : public win::Window {
public:
    // `picture` (straight alpha) is shown at its own pixels: on a high-DPI screen it is not
    // scaled, so the system never blurs it; the close image is drawn at the screen's scale.
    // `closeHint`: the close image's hint, translated.
    ExitBannerWindow(const gfx::Bitmap32& picture, std::string link, const std::string& closeHint);
    void ShowModal();

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void CloseClick();
    void imgBannerClick();
    void AddCloseHint(const std::string& closeHint);
    bool OverClose(POINT client) const;

    win::DibSection surface_;
    std::string link_;
    gfx::Rect close_;
    bool pressed_ = false;
    bool closed_ = false;
    win::UniqueWindow hint_;
};

}  // namespace saver
