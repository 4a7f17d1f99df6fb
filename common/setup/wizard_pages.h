#pragma once
// The wizard's five pages and what a page change does to the header and the buttons. The window
// only shows what these decisions say.

#include <array>
#include <string_view>

namespace setup {

enum WizardPage : int { kLicensePage = 0, kDirectoryPage = 1, kProgressPage = 2, kReadmePage = 3, kFinishedPage = 4 };
inline constexpr int kPageCount = 5;

struct PageDef {
    std::string_view title;        // English key of the header title
    std::string_view description;  // English key of the header description
    std::string_view nextCaption;  // English key of btnNext's caption
    std::string_view nextSuffix;   // added after the translation
    bool cancelEnabled;            // btnCancel on this page: off from the copy on, on again back at the folder
};

inline constexpr std::array<PageDef, kPageCount> kPages = {{
    {"License Agreement", "Please read the following important information before continuing.", "Next", " >", true},
    {"Select Destination Directory", "Where should Screen Saver be installed?", "Install", "", true},
    {"Installing", "Please wait while Setup installs Screen Saver.", "Next", " >", false},
    {"Information", "Please read the following important information before continuing.", "Next", " >", false},
    {"Finish", "The Setup has completed successfully.", "Finish", "", false},
}};

// The first page: the licence when the installer carries one, otherwise the folder.
inline int FirstPage(bool hasLicence) { return hasLicence ? kLicensePage : kDirectoryPage; }

// Whether btnNext may be pressed on `page`. On the licence page only once the licence is accepted;
// every other page enables it (the progress page hides it while copying).
inline bool NextEnabled(int page, bool licenceAccepted) { return page != kLicensePage || licenceAccepted; }

// The page a successful installation leaves shown, so that the following Next shows the readme
// when there is one, and the Finished page otherwise.
inline int PageAfterInstall(bool hasReadme) { return hasReadme ? kProgressPage : kReadmePage; }

// Next on the last page closes the wizard (-1); elsewhere it shows the following page.
inline int PageAfterNext(int page) { return page < kFinishedPage ? page + 1 : -1; }

// Escape clicks the first of Cancel, Back and Next that is visible and enabled.
enum class EscapeTarget { Cancel, Back, Next, None };
struct ButtonState {
    bool visible;
    bool enabled;
};
inline EscapeTarget EscapeClicks(ButtonState cancel, ButtonState back, ButtonState next) {
    if (cancel.visible && cancel.enabled) return EscapeTarget::Cancel;
    if (back.visible && back.enabled) return EscapeTarget::Back;
    if (next.visible && next.enabled) return EscapeTarget::Next;
    return EscapeTarget::None;
}

}  // namespace setup
