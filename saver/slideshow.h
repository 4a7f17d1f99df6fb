#pragma once
// The running slideshow of the full-screen saver: the display surfaces (the main window and, with
// two monitors, a second window), the frames composed from the package, the slide timer with the
// order rules, and the hand-over of every new frame to a transition or straight to the screen.
//
// Frames are composed on a worker thread, never on the window thread: as soon as an item is
// shown, the order rules have chosen the next one and the worker prepares it, so the tick finds
// it ready. A tick that finds its item not ready (the show went back, the worker is slow) asks
// for it and carries on once it arrives; meanwhile the window thread keeps answering input.

#include <windows.h>

#include <atomic>
#include <map>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "common/files/file_path.h"
#include "common/package/file_io.h"
#include "common/package/files_in_use.h"
#include "common/package/temp_file.h"
#include "common/random.h"
#include "gfx/bitmap32.h"
#include "gfx/slide/slide_composer.h"
#include "saver/drift_player.h"
#include "saver/gif_player.h"
#include "saver/order_keeper.h"
#include "saver/run_config.h"
#include "saver/transition_worker.h"
#include "saver/video_player.h"
#include "saver/wake_port.h"
#include "show/display_rest.h"
#include "show/frame_units.h"
#include "show/item_order.h"
#include "show/monitor_layout.h"
#include "show/monitor_turns.h"
#include "show/photo_frame.h"
#include "show/prepare_ahead.h"
#include "show/timer_rules.h"
#include "gfx/dib_section_win.h"

namespace text {
class TextRenderer;
}

namespace saver {

class MonitorWindow;

// What the worker prepares: an item, composed for the monitor whose turn it will be.
struct ItemOnMonitor {
    int index = -1;
    int monitor = 0;
    int partner = -1;  // the second picture of a portrait pair sharing the frame; -1 for none
    int layout = 0;    // the monitor layout it is for: an item made for one that went is not shown
    bool operator==(const ItemOnMonitor&) const = default;
};
inline std::string KeyName(const ItemOnMonitor& key) {
    return std::to_string(key.index) + (key.partner >= 0 ? " and " + std::to_string(key.partner) : "") +
           " for monitor " + std::to_string(key.monitor) + " of layout " + std::to_string(key.layout);
}

class Slideshow {
public:
    // `window` is the main window; its client area is the frame size. `run` is the run's
    // configuration and must outlive the show. `finish` is the exit path (FinishScreenSaver with
    // the password check) for a close that waited on a transition.
    Slideshow(HWND window, const RunConfig& run, common::FilePath programPath, std::function<void(bool)> finish);
    ~Slideshow();
    Slideshow(const Slideshow&) = delete;
    Slideshow& operator=(const Slideshow&) = delete;

    // Reads the background, its picture and the logo from the package (its records already
    // read into the run's configuration) and paints the first background. Returns the window colour. Throws
    // when the package cannot be used.
    COLORREF PrepareDataTables();

    // The other monitors (taking turns with the primary when `allowTwoMonitors`, covered black
    // otherwise), the first item (over the desktop when DesktopStart) and the timer.
    void Start(bool allowTwoMonitors);

    // The monitors changed (a display change, settled): when the layout the show covers is not the
    // same any more, the windows go to the monitors there are now. A running transition ends on
    // its picture first, a drift and a GIF stop where they stand and a clip ends as at its end;
    // a monitor of the same size and DPI as before keeps its picture, any other gets its frames
    // composed for its new size, and a monitor left without a picture gets the next item at once.
    // Returns what it did.
    show::LayoutAction LayoutChanged(const show::MonitorLayout& now);

    // WM_TIMER of the main window; false when the id is not the slide timer's.
    bool OnTimer(UINT_PTR id);

    // The main window's picture; false while there is none yet.
    bool Paint(HDC dc, const RECT& client) const;

    void StopTimer();    // Timer off (password check, close)
    void ResumeTimer();  // Timer on again with the interval it had (not while a video plays)

    // The end of the show: the GIF animation and the video stopped, the video's file removed.
    void StopMedia();

    // Called with the item's enter-sound index as an item with an enter sound appears.
    void SetEnterSound(std::function<void(int)> enterSound) { enterSound_ = std::move(enterSound); }

    // Presentation actions of the stand-alone show.
    void Next();
    void Back();
    void Play();
    void Pause();
    bool Playing() const;

    // The saver closes: a running transition stops at its next frame without its final picture,
    // and its end (or the next tick) finishes the run through `finish`.
    void RequestClose();
    bool Closing() const { return closing_; }
    // The close handler, first of all: the show closing, the slide timer off for good, the items
    // made ahead dropped, a running transition stopped and waited for (its paints served, no
    // completion notification), the GIF and the clip stopped. Nothing of the show starts again
    // afterwards, whatever messages are served.
    void Stop();
    // The close handler, before anything opens: the second monitor's window hidden (the main
    // window is the caller's).
    void HideWindows();

    // The display went off or came back. While it is off nothing of the show is decoded,
    // composed or animated: a running transition ends on its picture, and the slide timer, a
    // GIF, a drifting picture, a clip and the item being made ahead hold; when it comes back the
    // show goes on where it stood, the item on screen for its whole time. Returns the change, for
    // the music, which is the caller's.
    show::RestChange DisplayChanged(show::DisplayState state);
    // On battery the user may want transitions at half their frame rate.
    void PowerSourceChanged(show::PowerSource source) { rest_.Source(source); }
    bool Resting() const { return rest_.resting(); }

    // From the start of a transition until its end notification (RestartTimer) runs.
    bool TransitionRunning() const { return worker_.Running(); }
    bool DualMonitor() const { return turns_.monitors() > 1; }

    // Bitmaps of the display, the second window; at close.
    void Free();

    // The pause hook of a display that went off: a drifting picture holds still (drawing nothing)
    // and goes on from there when unpaused.
    void SetMotionPaused(bool paused) { drift_.SetPaused(paused); }

    // The item whose picture is on screen; -1 while a video plays.
    int CurrentPicture() const { return videoPlaying_ ? -1 : currentPicture_; }
    // A line of text over the main window's picture, there until the next frame replaces it.
    void ShowNotice(const std::wstring& text);

private:
    // What the worker makes for an item: the frame of a picture or GIF item (none when it does
    // not decode), or the screen around a video item's panel.
    struct PreparedItem {
        std::optional<slide::ItemFrame> frame;
        std::vector<gfx::Bitmap32> videoBackdrops;  // one per screen of the composer
        std::optional<photoframe::DriftFrames> drift;  // a drifting picture's frames after the first
        package::TempFile videoFile;  // the clip, extracted; removed when the item is dropped
    };
    // Where the show waits for a prepared item: the first item of the run, or a tick's.
    enum class Awaiting { kNothing, kFirstItem, kTick };

    PreparedItem PrepareItem(const ItemOnMonitor& key, const std::atomic<bool>& cancel);
    // The item the counter names, for the monitor whose turn is next.
    ItemOnMonitor NextWanted();
    // The composer's screens for the monitors that show frames, `first` the main window's, and
    // the screen of each monitor: monitors of one size and DPI share one, unless each has its
    // own desktop behind it.
    struct ScreenPlan {
        std::vector<slide::Screen> screens;
        std::vector<int> screenOf;
    };
    ScreenPlan PlanScreens(const slide::Screen& first) const;
    // The desktop behind a monitor about to be covered, when the show draws on it (or, at the
    // start, starts over it): copied once per monitor, so one that comes and goes all night
    // keeps one copy.
    const gfx::Bitmap32* KeepDesktop(const show::Monitor& monitor, bool atStart);
    // The covers of a new layout_ (every monitor but the primary), made before the old ones go so
    // that the desktop never shows between them.
    void MakeMonitorWindows();
    void Relay(const show::MonitorLayout& now);
    // What the photo-frame rules know of an item.
    const package::ItemFrameInfo* FrameInfo(int index) const;
    bool StillPicture(int index) const;
    show::PairCandidate PairCandidateOf(int index) const;
    // The drift of the picture just shown, once its transition has ended (or at once without one).
    void StartPendingDrift();
    // On the worker: the video item's clip in its temporary file, beside the one playing now.
    package::TempFile ExtractClip(int index, const std::atomic<bool>& cancel) const;
    void AwaitItem(Awaiting stage);
    void ItemPrepared();
    void ContinueWith(PreparedItem item);
    void PrepareNext();
    // Whether any item change of this show can run an effect (the pictures are then made ahead).
    bool UsesTransitions() const;
    // The size of the monitor whose turn the next frame is (the units of the order are planned
    // just before it is asked for): pairs need it in landscape.
    gfx::Rect TurnArea() const;
    void ArmFirstTimer(bool desktopStart);
    void ArmNextTimer();  // as after a tick's item
    void SlideTimerTick();
    void RestartTimer();
    void FillTimerInputs(show::TimerInputs& in) const;
    void ChooseNextCounter();
    // `partner`: the second item of a portrait pair's frame, -1 for none.
    void LoadImage(int index, bool overDesktop, PreparedItem* prepared, int partner = -1);
    // A frame that goes through a transition is given to it: `frame` then holds memory of an
    // earlier transition's picture (undefined pixels) for the composer to draw in again.
    void ShowFrame(gfx::Bitmap32& frame, bool direct, const package::TSCItemInfo* item);
    // The first frame of a desktop start: every monitor shows its own part of the desktop.
    void ShowDesktop(const package::TSCItemInfo* item);
    // The window and the display of monitor `m` of the turns.
    HWND MonitorHwnd(int m) const;
    win::DibSection& MonitorDisplay(int m);
    void StartTransition(HWND target, win::DibSection& display, gfx::Bitmap32& frame, int effect, int steps);
    void StartEnterSound(const package::TSCItemInfo* item);  // the item's enter sound, as it appears
    void Rest();
    void Wake();
    void ArmTimer(int intervalMs, bool enable);
    void ApplyTimer();
    void AnimateGif() { gif_.Animate(); }  // once the GIF item's first frame is on screen
    void StopGif() { gif_.Stop(); }        // every item change stops the animation
    void PlayVideoItem(int index, const package::TSCItemInfo& item, PreparedItem& prepared);
    void ShowVideoBackdrop(const std::vector<gfx::Bitmap32>& backdrops);
    void VideoEnded();
    void VideoFailed(const std::wstring& error);
    void StopVideo();

    HWND window_;
    const RunConfig& run_;
    const package::Package& package_;  // the run's package with the settings in place
    common::FilePath programPath_;
    std::function<void(bool)> finish_;
    std::function<void(int)> enterSound_;
    int width_ = 0;
    int height_ = 0;

    common::SeededRandom random_;
    common::SeededRandom composeRandom_;  // the composer's own: it draws on the worker thread
    std::unique_ptr<text::TextRenderer> textRenderer_;
    std::optional<package::InputFile> file_;
    std::optional<gfx::Bitmap32> desktop_;
    std::unique_ptr<slide::SlideComposer> composer_;
    std::unique_ptr<show::ItemOrder> order_;
    std::unique_ptr<show::FrameUnits> units_;  // what each frame holds: an item, or a portrait pair
    show::FrameChoices frameChoices_;          // the package's photo-frame choices with the user's
    bool driftReverse_ = false;                // the worker's: drifts alternate in and out
    std::optional<OrderKeeper> orderKeeper_;
    // After the composer and what it reads: the worker uses them until it is stopped.
    std::unique_ptr<WakePort> wakePort_;
    std::unique_ptr<show::PrepareAhead<PreparedItem, ItemOnMonitor>> preparer_;
    Awaiting awaiting_ = Awaiting::kNothing;
    ItemOnMonitor awaited_;
    std::string effectList_;

    win::DibSection display_;               // what the main window shows
    // The monitors the windows cover, in show order: the main window on the first, others_ on
    // the rest in their order.
    show::MonitorLayout layout_;
    bool allowTwoMonitors_ = false;  // every monitor takes turns; otherwise the others are covered
    // Every monitor but the primary: showing the items in their turns, or covered black.
    std::vector<std::unique_ptr<MonitorWindow>> others_;
    show::MonitorTurns turns_{1};  // monitor 0 is the main window
    // The composer's screen of each monitor of the turns (monitors of one size and DPI share one).
    std::vector<int> screenOf_{0};
    // The desktop behind each monitor of layout_ (none where the show needs none), and the copies
    // they point into, kept while the composer may paint from them.
    std::vector<const gfx::Bitmap32*> desktopOf_;
    std::map<std::string, gfx::Bitmap32> otherDesktops_;  // by monitor
    // The composer's screens belong to the worker: a re-lay leaves the new ones here and the
    // worker takes them up before it composes for that layout.
    struct LaidScreens {
        int layout = 0;
        std::vector<slide::Screen> screens;
        std::vector<int> screenOf;
    };
    std::mutex laidMutex_;
    LaidScreens laid_;       // under laidMutex_
    int layoutNumber_ = 0;   // the window thread's: the layout of the keys it asks for
    int workerLayout_ = 0;   // the worker's: the layout its composer's screens are for
    std::vector<int> workerScreenOf_{0};
    bool showDirect_ = true;
    int lastItem_ = -1;
    int currentPicture_ = 0;
    bool videoPlaying_ = false;
    gfx::Rect placementRect_;
    gfx::Bitmap32 gifBackdrop_;
    bool gifPending_ = false;  // the GIF of the item being shown waits for its target

    int intervalMs_ = 5000;
    bool timerEnabled_ = false;
    bool timerArmed_ = false;
    bool playing_ = true;   // the stand-alone show advances by itself
    bool closing_ = false;  // the saver is closing; not a transition's own stop
    bool stopped_ = false;  // Stop has run: the slide timer stays off
    show::DisplayRest rest_;  // the display is off: the slide timer stays off until it is back
    // After the display surfaces: both paint into them until they are stopped.
    TransitionWorker worker_;
    GifPlayer gif_;
    // The drift of the picture on screen, waiting for its transition to end, and where it goes.
    std::optional<photoframe::DriftFrames> pendingDrift_;
    HWND shownTarget_ = nullptr;
    win::DibSection* shownDisplay_ = nullptr;
    DriftPlayer drift_;
    // What a video item that fails to play gives back.
    struct BeforeVideo {
        int lastItem = -1;
        int currentPicture = 0;
    } beforeVideo_;
    // The clips whose devices are open or closing: the worker extracts the next clip beside them.
    // Before the player, which releases them as its devices close.
    package::FilesInUse clipsInUse_;
    std::unique_ptr<VideoPlayer> video_;  // made at the first video item
};

}  // namespace saver
