// The installer's program entry: cleanup mode ("-delfile"), silent installation (/S) or the wizard.

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "common/setup/command_line.h"
#include "setup/cleanup.h"
#include "setup/setup_data.h"
#include "setup/shared_file.h"
#include "setup/shell_places.h"
#include "setup/silent_install.h"
#include "setup/wizard_window.h"
#include "win/strings.h"

namespace {

// COM for the shell link object and the folder browser, for the life of the program.
class ComApartment {
public:
    // ok_ records whether the initialisation succeeded (S_FALSE counts as success), so
    // CoUninitialize only balances a call that succeeded.
    ComApartment() : ok_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComApartment() {
        if (ok_) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool ok_;
};

// argv[0], the program path, is skipped; if splitting fails the result is empty. LocalFree
// releases the array that CommandLineToArgvW allocated.
std::vector<std::wstring> Arguments() {
    int count = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::wstring> args;
    for (int i = 1; argv && i < count; ++i) args.emplace_back(argv[i]);
    if (argv) ::LocalFree(argv);
    return args;
}

void ShowCorrupted(const setup::SetupData& data) {
    ::MessageBoxW(nullptr, win::AnsiToWide(setup::CorruptedMessage(data)).c_str(),
                  win::AnsiToWide(setup::kApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
}

}  // namespace

// Cleanup mode returns before common controls, COM or the own file are touched. The wizard branch
// always ends with exit code 0, whatever the wizard did.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    const setup::StartRequest request = setup::ParseCommandLine(Arguments());
    if (request.mode == setup::StartMode::Cleanup) return setup::RunCleanup(request.cleanupArgs);

    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&controls);
    // Lives until wWinMain returns, so COM stays initialised through the silent installation and
    // the whole wizard.
    ComApartment com;

    setup::SetupData data = setup::ReadSetupData(setup::OwnPath());
    int exitCode = 0;
    // Checked before data.ok(): a damaged file in silent mode leaves through RunSilentInstall's
    // exit code, without a message box.
    if (request.mode == setup::StartMode::Silent) {
        exitCode = setup::RunSilentInstall(data, request.folder);
    } else if (!data.ok()) {
        setup::DebugTrace("setup: " + data.damage);
        ShowCorrupted(data);
        exitCode = 1;
    } else if (data.tail.mode == setup::SetupMode::Uninstaller) {
        exitCode = setup::RunUninstaller(data);
    } else {
        setup::SetupWizard wizard(data);
        wizard.Run();
    }
    return exitCode;
}
