#include "saver/main_window.h"

#include "common/debug_output.h"
#include "common/effects/effect_catalogue.h"
#include "common/language.h"
#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "common/package/temp_folder.h"
#include "common/package/temp_names.h"
#include "common/playlist/own_playlist.h"
#include "common/version/pe_image.h"
#include "common/savermode/savermode.h"
#include "common/settings/memory_store.h"
#include "common/weblink/weblink.h"
#include "gfx/compose/colorref.h"
#include "gfx/compose/windows_sources.h"
#include "saver/application.h"
#include "saver/banner.h"
#include "saver/effect_preview.h"
#include "saver/monitor_layout_win.h"
#include "saver/resource.h"
#include "saver/run_loader.h"
#include "saver/about_window.h"
#include "saver/photo_frame_window.h"
#include "saver/playlist_window.h"
#include "saver/weblinks.h"
#include "win/registry_store.h"
#include "win/strings.h"

namespace saver {

namespace {

bool IsBareEngine(const common::FilePath& program) {
    const std::optional<package::InputFile> file = package::InputFile::Open(program);
    return file && version::IsBareProgram(*file);
}

// The window class keeps the name the system and the tools know the saver's window by.
constexpr wchar_t kClassName[] = L"TSSWindow";

// A colour value of the package as the window's background brush takes it.
COLORREF ToColorRef(int32_t value) {
    return compose::ArgbToColorRef(compose::ToArgb(compose::ColorRef(value), compose::WindowsSystemColour));
}

std::vector<std::string> EffectNameList() {
    std::vector<std::string> names;
    for (std::string_view name : effects::EffectNames()) names.emplace_back(name);
    return names;
}

}  // namespace

MainWindow::MainWindow(Application& application, std::vector<std::string> args, common::FilePath programPath)
    : application_(application), args_(std::move(args)), programPath_(std::move(programPath)), configBox_(*this) {
    run_.mode = savermode::RunModeOf(args_, win::WideToAnsi(programPath_.filename().wstring()));
    RegisterClassOnce(kClassName, nullptr, ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
    Create(0, kClassName, L"Screen Saver", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 640, 480, application.hwnd());
}

MainWindow::~MainWindow() {
    // The component gives back the system state even when the run ended without a close.
    screenSaver_.reset();
}

void MainWindow::FormCreate() {
    const savermode::RunMode& modes = run_.mode;
    screenSaver_ = std::make_unique<SaverMode>(hwnd(), application_.hwnd(), args_);
    screenSaver_->ShowConfigurationBoxPanel = [this] { FitToConfigBox(); };
    screenSaver_->OnConfigBoxActive = [this] { ScreenSaverConfigBoxActive(); };

    // 1. Mode: a program named .exe is a stand-alone slideshow; otherwise the command line decides
    //    (and the configuration box opens inside Activate).
    if (modes.StandaloneMode) {
        screenSaver_->RunMainSaver();
        PlacePresentationPanel();
        SetCursorVisible(false);
    } else {
        screenSaver_->Activate();
    }
    // 2. No task-bar button.
    HWND app = application_.hwnd();
    ::SetWindowLongPtrW(app, GWL_EXSTYLE, ::GetWindowLongPtrW(app, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    // 3. The display surface at screen size.
    SizeDisplaySurface();

    if (modes.MainSaverMode) {
        if (modes.PreviewMode) {
            color_ = RGB(0, 0, 0);
            LoadPreviewImage();
            return;
        }
        CreateDisplayBitmaps();
        if (!ReadData(false)) {
            TerminateApplication();
            return;
        }
        if (modes.StandaloneMode && run_.package.Trailer.AllowStandalone == 0) TerminateApplication();
        StartMainSaver();
        return;
    }
    // Configuration box (the password mode has already asked to end).
    if (!configBoxCreated_) return;
    PrepareEffectPreview();
    configBox_.ApplyPlaylistRules(ContentFromPackage());
}

void MainWindow::FitToConfigBox() {
    if (!configBoxCreated_) {
        configBox_.Create(hwnd(), EffectNameList());
        configBoxCreated_ = true;
    }
    ::SetWindowLongPtrW(hwnd(), GWL_STYLE, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
    ::SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
    ::ShowWindow(configBox_.hwnd(), SW_SHOW);
    application_.SetDialog(configBox_.hwnd());
    color_ = ::GetSysColor(COLOR_BTNFACE);

    win::CentreWithClientSize(hwnd(), configBox_.designedSize().cx, configBox_.currentHeight());
}

void MainWindow::ScreenSaverConfigBoxActive() {
    if (!ReadData(true)) return;
    // Without a banner section the strip stays hidden and the box is that much shorter.
    configBox_.ShowBannerStrip(ContentFromPackage(), LoadBannerPicture(programPath_, run_.package));
    FitToConfigBox();
    ::SetFocus(configBox_.control(IDC_PageControl));
}

ConfigBoxContent MainWindow::ContentFromPackage() const {
    const package::Package& p = run_.package;
    ConfigBoxContent c;
    c.website = p.Strings.Website;
    c.bannerLink = p.Strings.BannerLink;
    c.hasBanner = p.Trailer.ConfigBannerSize > 0;
    c.hiddenTabs = {p.Trailer.HideGeneralTab != 0, p.Trailer.HidePositionTab != 0, p.Trailer.HideEffectsTab != 0,
                    p.Trailer.HideSoundTab != 0, p.Trailer.HideBehaviorTab != 0};
    c.allowOwnPlaylist = p.Trailer.AllowOwnPlaylist != 0;
    c.melodyCount = p.Trailer.MelodyCount;
    c.multipleMonitors = ::GetSystemMetrics(SM_CMONITORS) > 1;
    return c;
}

bool MainWindow::ReadData(bool configOnly) {
    bool failed = false;
    try {
        LoadRunConfig(programPath_, configOnly ? LoadScope::kSettings : LoadScope::kShow, run_);
        const package::Package& p = run_.package;
        run_.translations = common::LanguageTable::Parse(p.Strings.LanguageText, "Screen Saver");
        if (configBoxCreated_) configBox_.RenameControls(run_.translations);
        if (configBoxCreated_) configBox_.ShowSettings(run_.settings);

        const std::wstring title = win::AnsiToWide(p.Strings.Title);
        application_.SetTitle(title);
        ::SetWindowTextW(hwnd(), title.c_str());
        if (configBoxCreated_) configBox_.ApplyPackageContent(ContentFromPackage());

        if (!configOnly) {
            color_ = ToColorRef(run_.shown.Trailer.BackColor1);
            PrepareDataTables();
        }
    } catch (...) {
        common::TraceCaughtException("reading the package and the settings");
        failed = true;
    }
    if (!failed) return true;
    ::ShowCursor(TRUE);
    // The engine straight from the build carries no package at all: say what it is and how to make
    // a screen saver of it. A package that is there but damaged keeps the fixed message.
    if (IsBareEngine(programPath_)) {
        ::MessageBoxW(nullptr, win::AnsiToWide(package::kNoPackageMessage).c_str(), application_.Title().c_str(),
                      MB_OK | MB_ICONINFORMATION);
    } else {
        ::MessageBoxW(nullptr, win::AnsiToWide(package::kReadFailureMessage).c_str(), application_.Title().c_str(),
                      MB_OK | MB_ICONERROR);
    }
    TerminateApplication();
    return false;
}

void MainWindow::LoadPreviewImage() {
    try {
        LoadRunConfig(programPath_, LoadScope::kTrailer, run_);
    } catch (const std::exception&) {
        common::TraceCaughtException("preview");
        return;  // no package: the frame stays black
    }
    const package::Package& p = run_.package;
    if (p.Trailer.PreviewSize <= 0) return;
    const common::FilePath picture =
        package::TempFilePath(package::GetTempFolder(), package::PreviewFileName());
    package::ExtractPackageData(programPath_, picture, package::SectionEntry(p, package::Section::Preview));
    previewImage_.reset(::LoadImageW(nullptr, picture.wstring().c_str(), IMAGE_BITMAP, 0, 0,
                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ::DeleteFileW(picture.wstring().c_str());
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

void MainWindow::SetCursorVisible(bool show) {
    if (show == cursorVisible_) return;
    ::ShowCursor(show);
    cursorVisible_ = show;
}

void MainWindow::FormShow() { ::GetCursorPos(&mouseOrigin_); }

void MainWindow::FormHide() { application_.SetMessageFilter(nullptr); }

void MainWindow::CreateDisplayBitmaps() {
    slideshow_ =
        std::make_unique<Slideshow>(hwnd(), run_, programPath_, [this](bool close) { FinishScreenSaver(close); });
}

void MainWindow::PrepareDataTables() {
    if (!slideshow_) return;
    color_ = slideshow_->PrepareDataTables();
    music_ = std::make_unique<MusicPlayer>(hwnd(), run_, programPath_);
    slideshow_->SetEnterSound([this](int index) { music_->LoadEnterSound(index); });
}

void MainWindow::StartMusic() {
    if (music_) music_->StartMusic();
}

void MainWindow::DeleteCurrentMelodyFile() {
    if (music_) music_->DeleteCurrentMelodyFile();
}

void MainWindow::StartMainSaver() {
    if (!slideshow_) return;
    // Flash items would create their control here.
    application_.SetMessageFilter([this](const MSG& msg) { DeactivateScrSaver(msg); });
    StartMusic();
    slideshow_->PowerSourceChanged(PowerWatch::CurrentSource());
    power_.emplace(hwnd());
    slideshow_->Start(run_.shown.Trailer.DisableTwoMonitors == 0);
}

void MainWindow::PowerBroadcast(WPARAM wp, LPARAM lp) {
    if (!slideshow_ || finished_) return;
    const PowerWatch::Report report = PowerWatch::Read(wp, lp);
    if (report.source) slideshow_->PowerSourceChanged(*report.source);
    if (!report.display) return;
    const show::RestChange change = slideshow_->DisplayChanged(*report.display);
    if (!music_) return;
    if (change == show::RestChange::kRest) music_->Pause();
    if (change == show::RestChange::kWake) music_->Resume();
}

void MainWindow::DisplayLayoutChanged() {
    if (!slideshow_ || finished_) return;
    // A monitor that went takes the cursor along to another: the system moved it, not the user.
    ::GetCursorPos(&mouseOrigin_);
    ::SetTimer(hwnd(), kLayoutSettleTimer, kLayoutSettleMs, nullptr);
}

void MainWindow::LayoutSettled() {
    ::KillTimer(hwnd(), kLayoutSettleTimer);
    if (!slideshow_ || finished_) return;
    // The show holds while the password dialog is up; it is laid out again once that is gone.
    if (suspended_) {
        ::SetTimer(hwnd(), kLayoutSettleTimer, kLayoutSettleMs, nullptr);
        return;
    }
    if (slideshow_->LayoutChanged(ReadMonitorLayout()) != show::LayoutAction::kRelay) return;
    ::GetCursorPos(&mouseOrigin_);
    // The stand-alone show's bar sits at the bottom of the main window, which may have another size now.
    if (!presPanel_) return;
    PlacePresentationPanel();
    presPanel_->SetPlaying(slideshow_->Playing());
}

void MainWindow::PlacePresentationPanel() {
    presPanel_ = std::make_unique<PresentationPanel>(hwnd(), [this](PresentationAction a) { PresentationActionRun(a); });
}

void MainWindow::StopSlideshowTimer() {
    if (slideshow_) slideshow_->StopTimer();
}

void MainWindow::ResumeSlideshowTimer() {
    if (slideshow_) slideshow_->ResumeTimer();
}

void MainWindow::StopMedia() {
    if (music_) music_->Stop();
    if (slideshow_) slideshow_->StopMedia();
}

void MainWindow::FreeDisplayBitmaps() {
    if (slideshow_) slideshow_->Free();
}

// Every end of a run comes here (input and the deferred close through FinishScreenSaver, the
// stand-alone Close, WM_CLOSE from outside), so every end takes the same steps in the same order.
void MainWindow::FormClose() {
    if (!closeHandlerHooked_) return;
    closeHandlerHooked_ = false;
    const savermode::RunMode& modes = run_.mode;
    const show::CloseInputs in{modes.MainSaverMode, modes.PreviewMode, !run_.package.Strings.ExitLink.empty()};
    const DWORD start = ::GetTickCount();
    for (const show::CloseStep step : show::CloseSteps(in)) RunCloseStep(step);
    // Where a slow close spends its time, for the probes: the input's wait in the queue, then from
    // taking it the windows hidden (a transition's next frame, the password check, the hiding),
    // this handler reached, and its steps done (the show's threads stopped).
    if (endInputTaken_ != 0) {
        common::DebugOutput("close: input queued " + std::to_string(endInputTaken_ - endInputQueued_) +
                            " ms, hidden after " + std::to_string(windowsHidden_ - endInputTaken_) +
                            " ms, handler after " + std::to_string(start - endInputTaken_) + " ms, done after " +
                            std::to_string(::GetTickCount() - start) + " ms");
    }
}

void MainWindow::RunCloseStep(show::CloseStep step) {
    switch (step) {
        case show::CloseStep::kStopShow: StopShow(); break;
        case show::CloseStep::kHideShowWindows: HideShowWindows(); break;
        case show::CloseStep::kRestoreSystem: RestoreSystem(); break;
        case show::CloseStep::kDeleteMelodyFile: DeleteCurrentMelodyFile(); break;
        case show::CloseStep::kOpenExitLink: OpenExitLink(); break;
        case show::CloseStep::kWriteSettings: WriteSettings(); break;
        case show::CloseStep::kFreeDisplay:
            try {
                FreeDisplayBitmaps();
            } catch (...) {
                common::TraceCaughtException("freeing the display");
            }
            break;
        case show::CloseStep::kShowExitBanner: ShowExitBanner(); break;
    }
}

void MainWindow::StopShow() {
    finished_ = true;
    try {
        StopMedia();
    } catch (...) {
        common::TraceCaughtException("stopping the media at the close");  // the close goes on
    }
    if (slideshow_) slideshow_->Stop();
    // The preview paints on the configuration box, which goes with this window: wait for it.
    if (effectPreview_) effectPreview_->Stop();
}

void MainWindow::HideShowWindows() {
    finished_ = true;  // input changes nothing any more, also what the hiding itself brings
    ::ShowWindow(hwnd(), SW_HIDE);
    if (slideshow_) slideshow_->HideWindows();
    if (windowsHidden_ == 0) windowsHidden_ = ::GetTickCount();
}

void MainWindow::RestoreSystem() {
    SetCursorVisible(true);
    ::DeleteFileW(package::TempFilePath(package::GetTempFolder(), package::DataFileName()).wstring().c_str());
    screenSaver_.reset();
}

void MainWindow::WriteSettings() {
    if (!configBoxCreated_) return;
    const settings::Settings chosen = configBox_.CollectSettings(run_.settings);
    const std::string key = settings::SettingsKeyPath(run_.package.Strings.Title);
    if (std::optional<win::RegistryStore> store = win::RegistryStore::Create(HKEY_CURRENT_USER, key))
        settings::WriteSettings(chosen, *store);
}

void MainWindow::PaintForm() {
    win::PaintScope paint(hwnd());
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    if (slideshow_ && slideshow_->Paint(paint.dc(), client)) return;
    if (!previewImage_) return;
    BITMAP info{};
    ::GetObjectW(previewImage_.get(), sizeof info, &info);
    win::UniqueMemoryDc memory(::CreateCompatibleDC(paint.dc()));
    win::SelectedObject selected(memory.get(), previewImage_.get());
    ::SetStretchBltMode(paint.dc(), HALFTONE);
    ::SetBrushOrgEx(paint.dc(), 0, 0, nullptr);
    ::StretchBlt(paint.dc(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, info.bmWidth, info.bmHeight,
                 SRCCOPY);
}

void MainWindow::AboutClicked() {
    if (!about_) return;
    const package::TSCVarSizeInfo& s = run_.package.Strings;
    about_->ShowModal(hwnd(), AboutContent{s.Title, s.AboutText, s.Website}, run_.translations);
}

void MainWindow::WebsiteClicked() {
    OpenWebAddress(weblink::WebsiteAddress(run_.package.Strings.Website), hwnd(), SW_SHOWNORMAL);
}

void MainWindow::LinkClicked() { OpenWebAddress(std::string(weblink::kMakerWebsite), hwnd(), SW_SHOWNORMAL); }

void MainWindow::BannerClicked() {
    const std::string& link = run_.package.Strings.BannerLink;
    if (!link.empty()) OpenWebAddress(link, nullptr, SW_SHOWDEFAULT);
}

void MainWindow::PlaylistEditorClicked() {
    if (!playlist_) return;
    // Loaded before the editor shows and saved however it closes; a key that cannot be opened
    // leaves the editor empty and saves nothing.
    const std::string key = playlist::PlayListKeyPath(run_.package.Strings.Title);
    if (std::optional<win::RegistryStore> store = win::RegistryStore::Create(HKEY_CURRENT_USER, key))
        playlist_->LoadCustomPlayList(*store);
    else
        playlist_->LoadCustomPlayList(settings::MemorySettingsStore());
    playlist_->ShowModal(hwnd(), application_.Title(), run_.translations);
    if (std::optional<win::RegistryStore> store = win::RegistryStore::Create(HKEY_CURRENT_USER, key))
        playlist_->SaveCustomPlayList(*store);
}

void MainWindow::PhotoFrameClicked() {
    // The choices join the others and are written with them when the box closes.
    PhotoFrameWindow dialog;
    dialog.ShowModal(hwnd(), run_.frame ? &*run_.frame : nullptr, run_.settings, run_.translations);
}

void MainWindow::EffectClicked(int) {
    if (effectPreview_) effectPreview_->EffectClicked();
}

void MainWindow::PrepareEffectPreview() {
    try {
        effectPreview_ = std::make_unique<EffectPreview>(configBox_);
    } catch (...) {
        // Without its timer window the box works on; only the preview stays still.
        common::TraceCaughtException("effect preview");
    }
}

void MainWindow::CloseRequested() { ::PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

LRESULT MainWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CLOSE:
            FormClose();
            ::DestroyWindow(hwnd());
            return 0;
        case WM_DESTROY:
            // Closing the main window ends the program; so does the preview host taking it along.
            TerminateApplication();
            return 0;
        case WM_SHOWWINDOW:
            if (wp) FormShow();
            else FormHide();
            break;
        case WM_ERASEBKGND: {
            RECT client{};
            ::GetClientRect(hwnd(), &client);
            win::UniqueGdiObject brush(::CreateSolidBrush(color_));
            ::FillRect(reinterpret_cast<HDC>(wp), &client, static_cast<HBRUSH>(brush.get()));
            return 1;
        }
        case WM_PAINT:
            PaintForm();
            return 0;
        case WM_POWERBROADCAST:
            PowerBroadcast(wp, lp);
            return TRUE;
        case WM_DISPLAYCHANGE:
            DisplayLayoutChanged();
            break;
        case WM_DPICHANGED:
            if (!slideshow_) break;  // the configuration box takes the system's rectangle
            // The show's windows are placed with the layout, not at the rectangle suggested.
            DisplayLayoutChanged();
            return 0;
        case MM_MCINOTIFY:
            if (music_ && music_->SndPlayNotify(wp, lp)) return 0;
            break;
        case WM_TIMER:
            if (slideshow_ && slideshow_->OnTimer(wp)) return 0;
            if (wp == kPresPanelHideTimer) {
                PresPanelHideTimerTimer();
                return 0;
            }
            if (wp == kLayoutSettleTimer) {
                LayoutSettled();
                return 0;
            }
            break;
        case WM_ACTIVATE:
            if (!configBoxCreated_) break;
            // The box keeps its focused control across deactivation (About, other programs).
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND focus = ::GetFocus();
                if (focus && ::IsChild(configBox_.hwnd(), focus)) lastFocus_ = focus;
            } else {
                ::SetFocus(lastFocus_ && ::IsWindow(lastFocus_) ? lastFocus_ : configBox_.control(IDC_PageControl));
            }
            return 0;
        default:
            break;
    }
    return Window::HandleMessage(msg, wp, lp);
}

}  // namespace saver
