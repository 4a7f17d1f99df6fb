/*
 * Runs the screen saver's main form. FormCreate builds the mode component and wires its events to
 * the form. The component then picks the mode, and the flags those events set decide the next
 * step: load the package and start the slideshow, show the preview picture, or fill the
 * configuration box. ReadData lays the user's registry settings over the package defaults from the
 * program file, and for a show it also reads the record and melody tables. The message handler
 * paints from the slideshow or the preview bitmap and forwards timer ticks. On WM_CLOSE it runs
 * FormClose, which stops the show, stores the box's settings and deletes temporary files.
 */
#include "saver/savermain.h"

#include "common/effects/effect_catalogue.h"
#include "common/language.h"
#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "common/package/temp_folder.h"
#include "common/package/temp_names.h"
#include "common/savermode/savermode.h"
#include "saver/application.h"
#include "saver/banner.h"
#include "saver/effect_preview.h"
#include "saver/globals.h"
#include "saver/resource.h"
#include "saver/saverabout.h"
#include "saver/saverpaly.h"
#include "saver/weblinks.h"
#include "win/registry_store.h"
#include "win/strings.h"

namespace saver {

namespace {

constexpr wchar_t kClassName[] = L"TSSWindow";

// A colour value of the package: 0x00BBGGRR, or a system colour by its low byte when negative.
COLORREF ToColorRef(int32_t value) {
    // A negative value picks a system colour by its low byte, so 0x8000000F gives index 15,
    // COLOR_BTNFACE. Otherwise the top byte is dropped, so 0x01FF0000 gives 0x00FF0000, pure blue.
    if (value < 0) return ::GetSysColor(value & 0xFF);
    return COLORREF(value & 0x00FFFFFF);
}

std::vector<std::string> EffectNameList() {
    std::vector<std::string> names;
    // The catalogue's string views are copied into owned strings for the configuration box.
    for (std::string_view name : effects::EffectNames()) names.emplace_back(name);
    return names;
}

}  // namespace

// configBox_ receives *this before the window exists. The form starts as a 640 by 480 popup owned
// by the application window, until a mode reshapes it.
TSSWindow::TSSWindow(Application& application, std::vector<std::string> args, std::filesystem::path programPath)
    : application_(application), args_(std::move(args)), programPath_(std::move(programPath)), configBox_(*this) {
    RegisterClassOnce(kClassName, nullptr, ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1)));
    Create(0, kClassName, L"Screen Saver", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 640, 480, application.hwnd());
}

TSSWindow::~TSSWindow() {
    // The component gives back the system state even when the run ended without a close.
    screenSaver_.reset();
    common::FreeLanguageTable();
}

// Must run after the window exists and is the application's main form. The events are wired before
// Activate or RunMainSaver because those calls fire them, and the handlers set the mode flags read
// below.
void TSSWindow::FormCreate() {
    ModeFlags& modes = Modes();
    screenSaver_ = std::make_unique<TScreenSaver>(hwnd(), application_.hwnd(), args_);
    screenSaver_->ConfigurationBoxStyle = ConfigBoxStyle::Panel;
    screenSaver_->ShowConfigurationBoxPanel = [this] { FitToConfigBox(); };
    screenSaver_->OnPreviewActive = [this] { ScreenSaverPreviewActive(); };
    screenSaver_->OnMainSaverActive = [this] { ScreenSaverMainSaverActive(); };
    screenSaver_->OnConfigBoxActive = [this] { ScreenSaverConfigBoxActive(); };

    // 1. Mode: a program named .exe is a stand-alone slideshow; otherwise the command line decides
    //    (and the mode handlers run inside Activate).
    if (savermode::IsStandaloneProgram(win::WideToAnsi(programPath_.filename().wstring()))) {
        screenSaver_->RunMainSaver();
        modes.StandaloneMode = true;
        // The presentation panel and the hidden cursor belong only to the stand-alone show.
        PlacePresentationPanel();
        SetCursorVisible(false);
    } else {
        screenSaver_->Activate();
        modes.StandaloneMode = false;
    }
    // 2. No task-bar button.
    HWND app = application_.hwnd();
    ::SetWindowLongPtrW(app, GWL_EXSTYLE, ::GetWindowLongPtrW(app, GWL_EXSTYLE) | WS_EX_TOOLWINDOW);
    // 3. The display surface at screen size.
    SizeDisplaySurface();

    // The preview handler sets MainSaverMode as well, so the preview is a branch inside the
    // main-saver case.
    if (modes.MainSaverMode) {
        if (modes.PreviewMode) {
            // The preview frame stays black unless the package has a preview picture.
            color_ = RGB(0, 0, 0);
            LoadPreviewImage();
            return;
        }
        // The slideshow must exist before ReadData, because PrepareDataTables inside it takes the
        // window colour from the slideshow.
        CreateDisplayBitmaps();
        // A failed read has already shown its message and asked to end; returning skips the start.
        if (!ReadData(false)) {
            TerminateApplication();
            return;
        }
        if (modes.StandaloneMode && PackageData().Trailer.AllowStandalone == 0) TerminateApplication();
        StartMainSaver();
        PackageData().Trailer.DesktopStart = 0;  // the first picture only
        return;
    }
    // Configuration box (the password mode has already asked to end).
    if (!configBoxCreated_) return;
    PrepareEffectPreview();
    configBox_.ApplyPlaylistRules(ContentFromPackage());
}

// The preview sets PreviewMode first and then takes the main-saver path.
void TSSWindow::ScreenSaverPreviewActive() {
    Modes().PreviewMode = true;
    ScreenSaverMainSaverActive();
}

void TSSWindow::ScreenSaverMainSaverActive() { Modes().MainSaverMode = true; }

// Reached from the panel event and again from ScreenSaverConfigBoxActive, so the box is created
// only once. Each call reapplies the dialog styles and centres the form for the box's current
// height, for example after the banner strip changed it.
void TSSWindow::FitToConfigBox() {
    if (!configBoxCreated_) {
        configBox_.Create(hwnd(), EffectNameList());
        configBoxCreated_ = true;
    }
    ::SetWindowLongPtrW(hwnd(), GWL_STYLE, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN);
    ::SetWindowLongPtrW(hwnd(), GWL_EXSTYLE, WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT);
    ::ShowWindow(configBox_.hwnd(), SW_SHOW);
    application_.SetDialog(configBox_.hwnd());
    // The button-face colour makes the erased background match the box.
    color_ = ::GetSysColor(COLOR_BTNFACE);

    // Sizes the client area, not the outer window: the designed width and the box's current
    // height.
    win::CentreWithClientSize(hwnd(), configBox_.designedSize().cx, configBox_.currentHeight());
}

void TSSWindow::ScreenSaverConfigBoxActive() {
    // A failed read returns before the box is filled or sized; ReadData has already asked the
    // program to end.
    if (!ReadData(true)) return;
    // Without a banner section the strip stays hidden and the box is that much shorter.
    configBox_.ShowBannerStrip(ContentFromPackage(), LoadBannerPicture(programPath_, PackageData()));
    FitToConfigBox();
    ::SetFocus(configBox_.control(IDC_PageControl));
}

// Taken fresh on each call. Each nonzero Hide flag hides its tab, and a positive ConfigBannerSize
// means there is a banner. The monitor count is read now, not from the package.
ConfigBoxContent TSSWindow::ContentFromPackage() const {
    const package::Package& p = PackageData();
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

// Reads in a fixed order: trailer, strings, then the language table, so the box's controls are
// renamed before values fill them. Settings, title and content follow. configOnly stops before the
// record and melody tables, which only a show needs. Any exception from the open onward goes to
// the single failure path below.
bool TSSWindow::ReadData(bool configOnly) {
    package::Package& p = PackageData();
    bool failed = false;
    try {
        std::optional<package::InputFile> file = package::InputFile::Open(programPath_);
        if (!file) throw package::PackageError("the program file cannot be opened");
        // The whole package is replaced by what ReadTrailer returns, and the readers that follow
        // add to it.
        p = package::ReadTrailer(*file);
        package::ReadStrings(*file, p);

        common::LoadLanguageTable(p.Strings.LanguageText, "Screen Saver");
        if (configBoxCreated_) configBox_.RenameControls();

        // The user's stored choices over the package defaults.
        settings_ = settings::DefaultsFromPackage(p.Trailer, p.Strings);
        // The key depends on the package title, so shows with different titles keep separate
        // settings.
        const std::string key = settings::SettingsKeyPath(p.Strings.Title);
        // When nothing was ever saved there is no key, and the package defaults stand.
        if (std::optional<win::RegistryStore> store = win::RegistryStore::OpenExisting(HKEY_CURRENT_USER, key))
            settings::ReadSettings(*store, settings_);
        // Written back into the package so that later readers see the user's choices, not the
        // defaults.
        settings::StoreInPackage(settings_, p.Trailer, p.Strings);
        if (configBoxCreated_) configBox_.ShowSettings(settings_);

        const std::wstring title = win::AnsiToWide(p.Strings.Title);
        application_.SetTitle(title);
        ::SetWindowTextW(hwnd(), title.c_str());
        if (configBoxCreated_) configBox_.ApplyPackageContent(ContentFromPackage());

        if (!configOnly) {
            // The window colour starts from BackColor1, and PrepareDataTables may then replace it
            // with the slideshow's colour.
            color_ = ToColorRef(p.Trailer.BackColor1);
            package::ReadRecordTables(*file, p);
            package::ReadMelodyTable(*file, p);
            PrepareDataTables();
        }
    } catch (...) {
        failed = true;
    }
    if (Modes().StandaloneMode) {
        // A stand-alone show ends by ESC only, whatever the stored exit conditions say.
        p.Trailer.ExitMouseMove = p.Trailer.ExitMouseButton = p.Trailer.ExitKeyboard = 0;
        p.Trailer.ExitESC = 1;
    }
    if (!failed) return true;
    ::ShowCursor(TRUE);
    ::MessageBoxW(nullptr, win::AnsiToWide(package::kReadFailureMessage).c_str(), application_.Title().c_str(),
                  MB_OK | MB_ICONERROR);
    TerminateApplication();
    // Only asks the loop to end; each caller must stop its own work when it gets false.
    return false;
}

// The picture is extracted to a temporary file, loaded as a DIB section, and the file is deleted
// at once. No file, no package or no preview section leaves previewImage_ empty and the frame
// black.
void TSSWindow::LoadPreviewImage() {
    std::optional<package::InputFile> file = package::InputFile::Open(programPath_);
    if (!file) return;
    package::Package& p = PackageData();
    try {
        p = package::ReadTrailer(*file);
    } catch (const package::PackageError&) {
        return;  // no package: the frame stays black
    }
    // A PreviewSize of 0 or less means the package has no preview section.
    if (p.Trailer.PreviewSize <= 0) return;
    const std::filesystem::path picture =
        package::TempFilePath(package::GetTempFolder(), package::PreviewFileName());
    package::ExtractPackageData(programPath_, picture, package::SectionEntry(p, package::Section::Preview));
    previewImage_.reset(::LoadImageW(nullptr, picture.wstring().c_str(), IMAGE_BITMAP, 0, 0,
                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    ::DeleteFileW(picture.wstring().c_str());
    ::InvalidateRect(hwnd(), nullptr, TRUE);
}

// ShowCursor keeps a display counter. Tracking cursorVisible_ lets each state change adjust that
// counter only once, so repeated calls stay balanced.
void TSSWindow::SetCursorVisible(bool show) {
    if (show == cursorVisible_) return;
    ::ShowCursor(show);
    cursorVisible_ = show;
}

void TSSWindow::FormShow() { ::GetCursorPos(&mouseOrigin_); }

// Removes the filter that StartMainSaver installs, so messages stop reaching DeactivateScrSaver
// while the form is hidden.
void TSSWindow::FormHide() { application_.SetMessageFilter(nullptr); }

void TSSWindow::CreateDisplayBitmaps() {
    // The slideshow reports its end through FinishScreenSaver and passes along its close flag.
    slideshow_ = std::make_unique<Slideshow>(hwnd(), programPath_, [this](bool close) { FinishScreenSaver(close); });
}

void TSSWindow::PrepareDataTables() {
    if (slideshow_) color_ = slideshow_->PrepareDataTables();
}

void TSSWindow::StartMainSaver() {
    // The input filter goes on first, then the music, then the show. A DisableTwoMonitors of 0
    // lets the other monitors take part.
    if (!slideshow_) return;
    // Flash items would create their control here.
    application_.SetMessageFilter([this](const MSG& msg) { DeactivateScrSaver(msg); });
    StartMusic();
    slideshow_->Start(PackageData().Trailer.DisableTwoMonitors == 0);
}

void TSSWindow::PlacePresentationPanel() {
    presPanel_ = std::make_unique<PresentationPanel>(hwnd(), [this](PresentationAction a) { PresentationActionRun(a); });
}

void TSSWindow::StopSlideshowTimer() {
    if (slideshow_) slideshow_->StopTimer();
}

void TSSWindow::ResumeSlideshowTimer() {
    if (slideshow_) slideshow_->ResumeTimer();
}

void TSSWindow::StopMedia() {
    // The melody and enter-sound players join here once the music plays.
    if (slideshow_) slideshow_->StopMedia();
}

void TSSWindow::FreeDisplayBitmaps() {
    if (slideshow_) slideshow_->Free();
}

void TSSWindow::FormClose() {
    // WM_CLOSE reaches this every time. The body runs only while closeHandlerHooked_ is set and
    // clears it first, so a second close skips it.
    if (!closeHandlerHooked_) return;
    closeHandlerHooked_ = false;
    const ModeFlags& modes = Modes();
    // The transition and the timer stop before the window hides, so no later frame or tick paints
    // it.
    RequestTransitionStop();
    StopSlideshowTimer();
    ::ShowWindow(hwnd(), SW_HIDE);
    SetCursorVisible(true);
    ::DeleteFileW(package::TempFilePath(package::GetTempFolder(), package::DataFileName()).wstring().c_str());
    // The mode component goes here, before the exit link or the exit banner can appear.
    screenSaver_.reset();
    // A preview touches neither the melody file nor the settings. A show opens its exit link, and
    // a configuration run stores the box's settings.
    if (!modes.PreviewMode) {
        DeleteCurrentMelodyFile();
        if (modes.MainSaverMode && !PackageData().Strings.ExitLink.empty()) OpenExitLink();
        if (!modes.MainSaverMode) WriteSettings();
    }
    if (modes.MainSaverMode) {
        // A failure while freeing must not stop the exit banner or the window's destruction that
        // follows.
        try {
            FreeDisplayBitmaps();
        } catch (...) {
        }
        const bool transitionRunning = slideshow_ && slideshow_->TransitionRunning();
        if (!modes.PreviewMode && PackageData().Trailer.ExitBannerStoredSize > 0 && !transitionRunning) ShowExitBanner();
    }
}

void TSSWindow::WriteSettings() {
    // CollectSettings returns the current settings updated with the box's values. Unlike
    // OpenExisting in ReadData, Create makes the key when it is missing.
    if (!configBoxCreated_) return;
    settings_ = configBox_.CollectSettings(settings_);
    const std::string key = settings::SettingsKeyPath(PackageData().Strings.Title);
    if (std::optional<win::RegistryStore> store = win::RegistryStore::Create(HKEY_CURRENT_USER, key))
        settings::WriteSettings(settings_, *store);
}

// The slideshow paints whenever it has a picture. Otherwise the preview bitmap is stretched over
// the client area in HALFTONE mode, which needs the brush origin set afterward.
void TSSWindow::PaintForm() {
    win::PaintScope paint(hwnd());
    RECT client{};
    ::GetClientRect(hwnd(), &client);
    if (slideshow_ && slideshow_->Paint(paint.dc(), client)) return;
    if (!previewImage_) return;
    BITMAP info{};
    ::GetObjectW(previewImage_.get(), sizeof info, &info);
    win::UniqueMemoryDc memory(::CreateCompatibleDC(paint.dc()));
    // Declared after the memory DC, so the bitmap is deselected before the DC is deleted.
    win::SelectedObject selected(memory.get(), previewImage_.get());
    ::SetStretchBltMode(paint.dc(), HALFTONE);
    ::SetBrushOrgEx(paint.dc(), 0, 0, nullptr);
    ::StretchBlt(paint.dc(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, info.bmWidth, info.bmHeight,
                 SRCCOPY);
}

void TSSWindow::AboutClicked() {
    // Without an About window nothing opens.
    if (!about_) return;
    const package::TSCVarSizeInfo& s = PackageData().Strings;
    about_->ShowModal(hwnd(), AboutContent{s.Title, s.AboutText, s.Website});
}

void TSSWindow::WebsiteClicked() {
    // The web-link work opens the package Website here.
}

void TSSWindow::LinkClicked() {
    // The web-link work opens the maker's address here.
}

void TSSWindow::BannerClicked() {
    const std::string& link = PackageData().Strings.BannerLink;
    // An empty banner link opens nothing.
    if (!link.empty()) OpenWebAddress(link, nullptr, SW_SHOWDEFAULT);
}

void TSSWindow::PlaylistEditorClicked() {
    // The playlist work loads the user's list before and stores it after the editor.
    if (playlist_) playlist_->ShowModal(hwnd());
}

void TSSWindow::EffectClicked(int) {
    if (effectPreview_) effectPreview_->EffectClicked();
}

void TSSWindow::PrepareEffectPreview() {
    // The preview needs the box to exist, so FormCreate calls this only after configBoxCreated_ is
    // set.
    try {
        effectPreview_ = std::make_unique<EffectPreview>(configBox_);
    } catch (...) {
        // Without its timer window the box works on; only the preview stays still.
    }
}

void TSSWindow::RequestTransitionStop() {
    // A running slide transition stops at its next frame; the close frees the display after it.
    if (slideshow_) slideshow_->Flags().StopRequested = true;
    // The preview paints on the configuration box, which goes with this window: wait for it.
    if (effectPreview_) effectPreview_->Stop();
}

// Posted, not handled in place, so the close runs from the message loop after the caller has
// returned.
void TSSWindow::CloseRequested() { ::PostMessageW(hwnd(), WM_CLOSE, 0, 0); }

LRESULT TSSWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CLOSE:
            // FormClose must finish before DestroyWindow takes the child windows with it.
            FormClose();
            ::DestroyWindow(hwnd());
            return 0;
        case WM_DESTROY:
            // Closing the main window ends the program; so does the preview host taking it along.
            TerminateApplication();
            return 0;
        case WM_SHOWWINDOW:
            // A nonzero wParam means the window is being shown.
            if (wp) FormShow();
            else FormHide();
            break;
        // Fills the client area with color_, which the mode sets: black for a preview, button face
        // for the box, the show's window colour for a show.
        case WM_ERASEBKGND: {
            RECT client{};
            ::GetClientRect(hwnd(), &client);
            win::UniqueGdiObject brush(::CreateSolidBrush(color_));
            ::FillRect(reinterpret_cast<HDC>(wp), &client, static_cast<HBRUSH>(brush.get()));
            // A nonzero result tells Windows the background is already erased.
            return 1;
        }
        case WM_PAINT:
            PaintForm();
            return 0;
        case WM_TIMER:
            // The slideshow claims its own timer ids first; any other id falls through to the
            // panel's hide timer and then to the base class.
            if (slideshow_ && slideshow_->OnTimer(wp)) return 0;
            if (wp == kPresPanelHideTimer) {
                PresPanelHideTimerTimer();
                return 0;
            }
            break;
        case WM_ACTIVATE:
            // Only the configuration box keeps track of focus.
            if (!configBoxCreated_) break;
            // The box keeps its focused control across deactivation (About, other programs).
            if (LOWORD(wp) == WA_INACTIVE) {
                // On deactivation the focused control is remembered if it lies inside the box. On
                // activation it gets focus back, or the page control does when the remembered
                // control is gone.
                HWND focus = ::GetFocus();
                if (focus && ::IsChild(configBox_.hwnd(), focus)) lastFocus_ = focus;
            } else {
                ::SetFocus(lastFocus_ && ::IsWindow(lastFocus_) ? lastFocus_ : configBox_.control(IDC_PageControl));
            }
            // Returning here skips the default activation handling, which would otherwise move
            // focus to the form itself.
            return 0;
        default:
            break;
    }
    return Window::HandleMessage(msg, wp, lp);
}

}  // namespace saver
