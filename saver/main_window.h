#pragma once
// MainWindow: the saver's main window. Its creation decides the run mode, reads the package and the
// settings and prepares the full-screen saver, the preview picture or the configuration box; its
// close handler ends every run in one order.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/files/file_path.h"
#include "common/settings/settings.h"
#include "saver/saver_mode.h"
#include "saver/configbox.h"
#include "saver/music_player.h"
#include "saver/power_watch.h"
#include "saver/presentation_panel.h"
#include "saver/run_config.h"
#include "saver/slideshow.h"
#include "handles/handles.h"
#include "show/show_end.h"
#include "win/window.h"

namespace saver {

class Application;
class EffectPreview;
class AboutWindow;
class PlaylistWindow;

class MainWindow final : public win::Window, private ConfigBoxActions {
public:
    MainWindow(Application& application, std::vector<std::string> args, common::FilePath programPath);
    ~MainWindow() override;

    // The creation handler: runs once, right after the window exists.
    void FormCreate();

    // The windows the program creates after this one when it does not run the slideshow.
    void SetDialogs(AboutWindow* about, PlaylistWindow* playlist) {
        about_ = about;
        playlist_ = playlist;
    }

    // Reads the run's configuration (the package, the settings over its defaults; the data
    // tables too unless configOnly) and the language table. On failure shows the fixed message,
    // asks the application to end, returns false.
    bool ReadData(bool configOnly);

    // The run as the program file and the command line make it.
    const savermode::RunMode& Mode() const { return run_.mode; }

    // Around the password check: input ignored and the slideshow held.
    void Suspend() {
        suspended_ = true;
        StopSlideshowTimer();
    }
    void Resume() {
        ResumeSlideshowTimer();
        suspended_ = false;
    }
    void SetCursorVisible(bool show);

    // Ends the run when `close` (after the password check), or once the running transition has
    // stopped.
    void FinishScreenSaver(bool close);

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

    void ScreenSaverConfigBoxActive();
    void FitToConfigBox();
    void FormShow();
    void FormHide();
    void FormClose();
    void RunCloseStep(show::CloseStep step);
    void LoadPreviewImage();
    void WriteSettings();
    void PaintForm();
    ConfigBoxContent ContentFromPackage() const;

    // ConfigBoxActions
    void AboutClicked() override;
    void WebsiteClicked() override;
    void LinkClicked() override;
    void BannerClicked() override;
    void PlaylistEditorClicked() override;
    void PhotoFrameClicked() override;
    void EffectClicked(int index) override;
    void CloseRequested() override;

    static constexpr UINT_PTR kPresPanelHideTimer = 2;  // the slide timer is 1
    static constexpr UINT kPresPanelShowMs = 5000;
    static constexpr UINT_PTR kLayoutSettleTimer = 3;
    // Docking or waking a monitor reports several changes in a row; the layout is read once after
    // the last of them.
    static constexpr UINT kLayoutSettleMs = 400;

    // The input filter of the running show (exit_filter.cpp).
    void DeactivateScrSaver(const MSG& msg);
    void PresentationActionRun(PresentationAction action);
    void PresPanelHideTimerTimer();
    // WM_POWERBROADCAST: the display going off or coming back, the power source changing.
    void PowerBroadcast(WPARAM wp, LPARAM lp);
    // WM_DISPLAYCHANGE and WM_DPICHANGED of the running show, and the settled layout after them.
    void DisplayLayoutChanged();
    void LayoutSettled();

    // Seams of the slideshow, transitions, music and exit work; the empty ones do nothing until
    // that work fills them.
    void StopShow();                     // the first close step: nothing of the show goes on
    void HideShowWindows();              // the main window and the second monitor's
    void StopSlideshowTimer();           // slideshow: Timer off
    void ResumeSlideshowTimer();         // slideshow: Timer on again
    void DeleteCurrentMelodyFile();      // music: the current melody's temporary file
    void OpenExitLink();                 // exit: ExitLink through the shell or the browser
    void FreeDisplayBitmaps();           // slideshow: background, logo, picture and mask bitmaps
    void ShowExitBanner();               // exit: DisplayExitBanner, once per run
    void PlacePresentationPanel();       // slideshow: the stand-alone presentation panel's place
    void SizeDisplaySurface() {}         // slideshow: the window is the screen's size already (DPI aware)
    void CreateDisplayBitmaps();         // slideshow: random seed, background and GIF backdrop bitmaps
    void StartMainSaver();               // slideshow: Flash, filter, second monitor, music, first item, timer
    void PrepareEffectPreview();         // transitions: preview picture of the Effects tab, its timer
    void PrepareDataTables();            // slideshow and music: random colours, background, logo, own playlist
    void StartMusic();                   // music: the playlist unless Mute
    void StopMedia();                    // media: GIF, video, melody and enter sound players stopped, files removed
    void RestoreSystem();                // cursor, stale data file, the mode component's system state
    // exit: F2 with F2Wallpaper sets the wallpaper instead of ending the show; true when it took
    // the message (`exit` is the filter's decision so far).
    bool F2SetsWallpaper(const MSG& msg, bool exit);
    void SetCurrentImageAsWallpaper();

    Application& application_;
    std::vector<std::string> args_;
    common::FilePath programPath_;
    std::unique_ptr<SaverMode> screenSaver_;
    ConfigBox configBox_;
    std::unique_ptr<EffectPreview> effectPreview_;  // paints on configBox_, so it goes first
    bool configBoxCreated_ = false;
    AboutWindow* about_ = nullptr;
    PlaylistWindow* playlist_ = nullptr;
    RunConfig run_;
    bool suspended_ = false;  // input ignored while the password dialog is up
    COLORREF color_ = RGB(0, 0, 0);
    win::UniqueGdiObject previewImage_;
    POINT mouseOrigin_{};
    bool cursorVisible_ = false;
    bool closeHandlerHooked_ = true;
    bool finished_ = false;  // the form is closing: later input changes nothing
    // The input that ended the show: when it was queued and when it was taken (tick counts), for
    // the close's debug line.
    DWORD endInputQueued_ = 0;
    DWORD endInputTaken_ = 0;
    DWORD windowsHidden_ = 0;
    std::unique_ptr<Slideshow> slideshow_;
    std::unique_ptr<MusicPlayer> music_;  // the show's melodies and enter sounds
    std::unique_ptr<PresentationPanel> presPanel_;
    std::optional<PowerWatch> power_;  // the running show's: it rests while the display is off
    HWND lastFocus_ = nullptr;
    bool exitBannerCreated_ = false;  // at most one exit banner per run
};

}  // namespace saver
