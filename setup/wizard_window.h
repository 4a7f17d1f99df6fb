#pragma once
// SetupWizard: the installer's wizard. It shows the page the core's page table describes, forwards
// Install to the installation and Browse and Link to the shell.

#include <array>
#include <string>

#include "setup/installation.h"
#include "setup/setup_data.h"
#include "win/dialog.h"
#include "handles/handles.h"

namespace setup {

class SetupWizard final : public win::Dialog, private InstallUi {
public:
    explicit SetupWizard(SetupData& data) : data_(data) {}
    // Runs the wizard until it closes.
    void Run();

private:
    void OnInit() override;
    INT_PTR HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    void FormCreate();
    void LangRenameControls();
    void ShowPage(int page);
    void NotebookPageChanged();
    void btnNextClick();
    void btnBackClick();
    void btnCancelClick();
    void btnBrowseClick();
    void LinkClick();
    // The installation; false when the wizard stays on (or returns to) the Directory page or closed.
    bool btnOKClick();
    void EscapePressed();
    void UpdateNextEnabled();

    // InstallUi
    void Message(const std::string& text, const std::string& caption, UINT icon) override;
    void BeginCopy() override;
    void EndCopy() override;
    void Progress(int percent) override;
    void ActivateSaver(const std::wstring& saverPath) override;

    void SetText(int id, const std::string& ansi);
    std::string Caption() const;

    SetupData& data_;
    int page_ = -1;
    int dpi_ = 96;
    std::array<std::string, 5> titles_;
    std::array<std::string, 5> descriptions_;
    win::UniqueGdiObject font_;
    win::UniqueGdiObject boldFont_;
    win::UniqueGdiObject linkFont_;
    win::UniqueIcon folderIcon_;
    win::UniqueIcon setupIcon_;
};

}  // namespace setup
