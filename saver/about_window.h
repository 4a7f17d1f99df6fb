#pragma once
// AboutWindow: icon, title, the package's about text in a scrolling box, the website link and
// Close; shown modally from the configuration box.

#include <string>

#include "common/language.h"
#include "win/dialog.h"
#include "handles/handles.h"

namespace saver {

struct AboutContent {
    std::string title;      // empty: the designed "Screen Saver"
    std::string aboutText;  // empty: the designed "Version 1.0"
    std::string website;    // empty: no link
};

class AboutWindow final : public win::Dialog {
public:
    AboutWindow() = default;
    // Shows the window modally over `owner` with `content`.
    void ShowModal(HWND owner, const AboutContent& content, const common::LanguageTable& translations);

protected:
    void OnInit() override;
    INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void FormCreate();
    void FormShow();
    void LinkClick();

    AboutContent content_;
    const common::LanguageTable* translations_ = nullptr;  // during ShowModal
    int dpi_ = 96;
    win::UniqueGdiObject font_;
    win::UniqueGdiObject titleFont_;
    win::UniqueGdiObject linkFont_;
    win::UniqueIcon icon_;
};

}  // namespace saver
