#include "saver/slideshow.h"

#include <chrono>
#include <utility>

#include "common/debug_output.h"
#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/package/temp_folder.h"
#include "common/package/temp_names.h"
#include "gfx/compose/windows_sources.h"
#include "gfx/draw.h"
#include "gfx/slide/package_media.h"
#include "gfx/text/text_renderer.h"
#include "saver/monitor_layout_win.h"
#include "saver/monitor_window.h"
#include "show/timer_rules.h"
#include "trans/step_count.h"
#include "win/strings.h"
#include "win/window.h"

namespace saver {

namespace {

constexpr UINT_PTR kSlideTimer = 1;
constexpr int kFrameDelayMs = 9;

COLORREF ToColorRefPixel(compose::ColorRef c) {
    const gfx::Pixel p = compose::ToArgb(c, compose::WindowsSystemColour);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

uint64_t RunSeed() {
    return uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^ ::GetCurrentProcessId();
}

}  // namespace

Slideshow::Slideshow(HWND window, const RunConfig& run, common::FilePath programPath,
                     std::function<void(bool)> finish)
    : window_(window), run_(run), package_(run.shown), programPath_(std::move(programPath)), finish_(std::move(finish)),
      random_(RunSeed()), composeRandom_(RunSeed() * 0x9E3779B97F4A7C15ull + 1) {
    RECT client{};
    ::GetClientRect(window_, &client);
    width_ = client.right > 0 ? client.right : ::GetSystemMetrics(SM_CXSCREEN);
    height_ = client.bottom > 0 ? client.bottom : ::GetSystemMetrics(SM_CYSCREEN);
}

Slideshow::~Slideshow() {
    if (timerArmed_) ::KillTimer(window_, kSlideTimer);
    // Its jobs read members declared after it (the playing clip's name); Free has usually done this.
    if (preparer_) preparer_->Stop();
}

COLORREF Slideshow::PrepareDataTables() {
    const package::Package& p = package_;
    file_ = package::InputFile::Open(programPath_);
    if (!file_) throw package::PackageError("the program file cannot be opened");
    try {
        textRenderer_ = text::CreateSystemTextRenderer(text::kAnsiCodePage);
    } catch (const std::exception&) {
        common::TraceCaughtException("caption text");
        textRenderer_.reset();  // the show goes on without captions
    }
    if (p.Trailer.DesktopBackground) desktop_ = compose::CopyDesktop(width_, height_);
    // Screen 0 is the main window's, on the primary monitor; Start adds the others'.
    slide::Platform platform{desktop_ ? &*desktop_ : nullptr, compose::WindowsSystemColour, textRenderer_.get(),
                             win::ScreenDpi()};
    composer_ = std::make_unique<slide::SlideComposer>(p, *file_, width_, height_, std::move(platform), composeRandom_);
    effectList_ = p.Strings.EffectList;
    // From here on the composer belongs to the worker; the window thread only touches it while
    // the worker has nothing to do (between taking a result and the next request).
    wakePort_ = std::make_unique<WakePort>([this] { ItemPrepared(); });
    preparer_ = std::make_unique<show::PrepareAhead<PreparedItem, ItemOnMonitor>>(
        [this](const ItemOnMonitor& key, const std::atomic<bool>& cancel) {
            // The next item has the whole time of this one; the frames of a drift or a transition
            // and the window's answers to input have a refresh period: they come first.
            ::SetThreadPriority(::GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
            return PrepareItem(key, cancel);
        },
        [port = wakePort_.get()] { port->Wake(); });
    return ToColorRefPixel(composer_->windowColour());
}

void Slideshow::Start(bool allowTwoMonitors) {
    const package::Package& p = package_;
    allowTwoMonitors_ = allowTwoMonitors;
    layout_ = ReadMonitorLayout();
    // The main window covers the primary already; a system that lists no monitor has that one.
    if (layout_.empty()) {
        const show::MonitorRect whole{0, 0, width_, height_};
        layout_.push_back(show::Monitor{"", whole, whole, win::ScreenDpi(), true});
    }
    desktopOf_.assign(layout_.size(), nullptr);
    desktopOf_[0] = desktop_ ? &*desktop_ : nullptr;
    if (allowTwoMonitors) {
        for (size_t m = 1; m < layout_.size(); ++m) desktopOf_[m] = KeepDesktop(layout_[m], true);
    }
    MakeMonitorWindows();
    if (allowTwoMonitors) {
        turns_ = show::MonitorTurns(int(layout_.size()));
        const ScreenPlan plan = PlanScreens({width_, height_, composer_->dpi(0), desktopOf_[0]});
        for (size_t s = 1; s < plan.screens.size(); ++s) composer_->AddScreen(plan.screens[s]);
        screenOf_ = workerScreenOf_ = plan.screenOf;
        // Until its first turn a monitor shows the window colour; a transition needs a picture to
        // start from.
        const gfx::Pixel colour = compose::ToArgb(composer_->windowColour(), compose::WindowsSystemColour);
        for (auto& other : others_) other->display().Assign(gfx::Bitmap32(other->width(), other->height(), colour));
    }

    const int count = int(p.ItemInfos.size());
    order_ = std::make_unique<show::ItemOrder>(count, p.Trailer.DisplayOrder, p.Trailer.IntroItem != 0, random_);
    orderKeeper_.emplace(run_);
    orderKeeper_->Restore(*order_);
    if (order_->Start()) effectList_.clear();
    frameChoices_ = show::ChoicesOf(run_.frame ? &*run_.frame : nullptr, run_.settings);
    // Pairs need a landscape screen: the monitor's whose turn the frame is (the units are planned
    // just before the frame is asked for). Without them each frame is the order's item, as always.
    std::function<bool(int)> mayLead;
    if (frameChoices_.portraitPairs) {
        mayLead = [this](int i) {
            const gfx::Rect turn = TurnArea();
            return turn.width() > turn.height() && !(package_.Trailer.IntroItem != 0 && i == 0) &&
                   show::MayPair(PairCandidateOf(i));
        };
    }
    units_ = std::make_unique<show::FrameUnits>(*order_, std::move(mayLead), [this](int a, int b) {
        const bool intro = package_.Trailer.IntroItem != 0 && (a == 0 || b == 0);
        const gfx::Rect turn = TurnArea();
        return !intro && show::CanPair(PairCandidateOf(a), PairCandidateOf(b), turn.width(), turn.height(),
                                       frameChoices_);
    });
    if (UsesTransitions()) worker_.Reserve(width_, height_);
    const bool desktopStart = p.Trailer.DesktopStart != 0;
    showDirect_ = true;
    if (desktopStart) {
        LoadImage(order_->itemCounter(), true, nullptr);
        ArmFirstTimer(true);
        PrepareNext();
        return;
    }
    AwaitItem(Awaiting::kFirstItem);
}

const gfx::Bitmap32* Slideshow::KeepDesktop(const show::Monitor& monitor, bool atStart) {
    const package::TSCFixedSizeInfo& t = package_.Trailer;
    if (!t.DesktopBackground && !(atStart && t.DesktopStart)) return nullptr;
    const show::MonitorRect& r = monitor.rect;
    const std::string key = !monitor.device.empty() ? monitor.device
                                                    : std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                                                          std::to_string(r.right) + "," + std::to_string(r.bottom);
    // The composer may still paint from a copy: a copy is never replaced, only added.
    auto found = otherDesktops_.find(key);
    if (found == otherDesktops_.end())
        found = otherDesktops_.emplace(key, compose::CopyDesktop(r.left, r.top, r.width(), r.height())).first;
    return &found->second;
}

void Slideshow::MakeMonitorWindows() {
    // A monitor that is not in the show is covered black: it never shows the desktop meanwhile.
    const COLORREF cover = allowTwoMonitors_ ? ToColorRefPixel(composer_->windowColour()) : RGB(0, 0, 0);
    std::vector<std::unique_ptr<MonitorWindow>> windows;
    for (size_t m = 1; m < layout_.size(); ++m)
        windows.push_back(std::make_unique<MonitorWindow>(window_, ToRect(layout_[m].rect), cover));
    others_.swap(windows);
}

Slideshow::ScreenPlan Slideshow::PlanScreens(const slide::Screen& first) const {
    const bool ownDesktops = package_.Trailer.DesktopBackground != 0;
    ScreenPlan plan{{first}, {0}};
    const int monitors = allowTwoMonitors_ ? int(layout_.size()) : 1;
    for (int m = 1; m < monitors; ++m) {
        const show::Monitor& monitor = layout_[size_t(m)];
        const slide::Screen screen{monitor.rect.width(), monitor.rect.height(), monitor.dpi,
                                   ownDesktops ? desktopOf_[size_t(m)] : nullptr};
        int number = -1;
        // Each desktop background is its monitor's own; other screens of one size and DPI look alike.
        for (size_t s = 0; s < plan.screens.size() && !ownDesktops; ++s) {
            const slide::Screen& made = plan.screens[s];
            if (made.width == screen.width && made.height == screen.height && made.dpi == screen.dpi) number = int(s);
        }
        if (number < 0) {
            plan.screens.push_back(screen);
            number = int(plan.screens.size()) - 1;
        }
        plan.screenOf.push_back(number);
    }
    return plan;
}

show::LayoutAction Slideshow::LayoutChanged(const show::MonitorLayout& now) {
    if (stopped_ || closing_ || !composer_ || !order_) return show::LayoutAction::kKeep;
    const show::LayoutAction action = show::DecideLayoutChange(layout_, now, allowTwoMonitors_);
    if (action == show::LayoutAction::kRelay) Relay(now);
    return action;
}

void Slideshow::Relay(const show::MonitorLayout& now) {
    const show::RelayPlan plan = show::PlanRelay(layout_, now);
    // Nothing may draw into a window that goes or a picture of the old size: the transition ends
    // on its picture (its paints served), the drift and the GIF stop where they stand, the clip
    // ends as at its end, and an item made for the old layout is dropped.
    worker_.SkipAndWait();
    drift_.Stop();
    pendingDrift_.reset();
    shownTarget_ = nullptr;  // the next picture names its own
    shownDisplay_ = nullptr;
    StopGif();
    gifPending_ = false;
    const bool clipEnded = videoPlaying_;
    StopVideo();
    if (preparer_) preparer_->Drop();

    // The pictures on screen, by the monitor of the old layout they are on.
    std::vector<win::DibSection> pictures;
    pictures.push_back(std::move(display_));
    for (auto& other : others_) pictures.push_back(std::move(other->display()));

    std::vector<const gfx::Bitmap32*> desktops(now.size(), nullptr);
    for (size_t m = 0; m < now.size(); ++m) {
        const int from = plan.from[m];
        // A monitor that was there keeps the desktop it had; a new one is not covered yet.
        if (from >= 0) {
            desktops[m] = desktopOf_[size_t(from)];
        } else if (allowTwoMonitors_ || m == 0) {
            desktops[m] = KeepDesktop(now[m], false);
        }
    }
    desktopOf_ = std::move(desktops);
    layout_ = now;

    const show::MonitorRect& primary = layout_[0].rect;
    width_ = primary.width();
    height_ = primary.height();
    ::SetWindowPos(window_, HWND_TOPMOST, primary.left, primary.top, width_, height_, SWP_NOACTIVATE);
    MakeMonitorWindows();

    const int showing = allowTwoMonitors_ ? int(layout_.size()) : 1;
    const gfx::Pixel colour = compose::ToArgb(composer_->windowColour(), compose::WindowsSystemColour);
    std::vector<int> carried;
    for (int m = 0; m < showing; ++m) {
        const int from = plan.from[size_t(m)];
        win::DibSection& display = MonitorDisplay(m);
        const bool keeps = plan.keepsPicture[size_t(m)] && !pictures[size_t(from)].empty();
        if (keeps) {
            display = std::move(pictures[size_t(from)]);
        } else {
            // A transition needs a picture to start from.
            display.Assign(gfx::Bitmap32(layout_[size_t(m)].rect.width(), layout_[size_t(m)].rect.height(), colour));
        }
        carried.push_back(keeps ? from : -1);
        ::InvalidateRect(MonitorHwnd(m), nullptr, FALSE);
    }
    turns_.Relaid(carried);

    const ScreenPlan screens = PlanScreens({width_, height_, layout_[0].dpi, desktopOf_[0]});
    screenOf_ = screens.screenOf;
    {
        std::lock_guard lock(laidMutex_);
        laid_ = {++layoutNumber_, screens.screens, screens.screenOf};
    }

    // What comes next is made for the new layout.
    show::RelayedShow where;
    where.awaitingItem = awaiting_ != Awaiting::kNothing;
    where.clipEnded = clipEnded;
    for (int m = 0; m < turns_.monitors(); ++m) where.monitorEmpty = where.monitorEmpty || turns_.ItemOn(m) < 0;
    where.timerHeld = run_.mode.StandaloneMode && !playing_;
    where.resting = rest_.resting();
    switch (show::NextAfterRelay(where)) {
        case show::AfterRelay::kAskAgain:
            awaited_ = NextWanted();
            if (!where.resting) preparer_->Request(awaited_);  // waking asks for awaited_ otherwise
            break;
        case show::AfterRelay::kNextItemNow: ArmTimer(1, true); break;  // the tick asks for it
        case show::AfterRelay::kPrepareNext: PrepareNext(); break;
        case show::AfterRelay::kNothing: break;
    }
}

gfx::Rect Slideshow::TurnArea() const {
    const int m = turns_.NextTarget();
    if (m == 0 || size_t(m) >= layout_.size()) return {0, 0, width_, height_};  // the main window's client area
    const show::MonitorRect& r = layout_[size_t(m)].rect;
    return {0, 0, r.width(), r.height()};
}

bool Slideshow::UsesTransitions() const {
    if (!effectList_.empty()) return true;
    for (const auto& item : package_.ItemInfos) {
        if (item.ItemEffectSpeed != -1 && !item.ItemEffects.empty()) return true;
    }
    return false;
}

void Slideshow::ArmFirstTimer(bool desktopStart) {
    show::FirstTimerInputs in;
    FillTimerInputs(in);
    in.desktopStart = desktopStart;
    const show::TimerDecision d = show::FirstTimer(in);
    ArmTimer(d.intervalMs, d.enable);
}

void Slideshow::ArmNextTimer() {
    show::TimerInputs in;
    FillTimerInputs(in);
    const show::TimerDecision d = show::NextTimer(in);
    ArmTimer(d.intervalMs, d.enable);
}

const package::ItemFrameInfo* Slideshow::FrameInfo(int index) const {
    if (!run_.frame || index < 0 || size_t(index) >= run_.frame->items.size()) return nullptr;
    return &run_.frame->items[size_t(index)];
}

bool Slideshow::StillPicture(int index) const {
    return index >= 0 && size_t(index) < package_.ItemInfos.size() &&
           slide::KindOfExtension(package_.ItemInfos[size_t(index)].Ext) == slide::ItemKind::kPicture;
}

show::PairCandidate Slideshow::PairCandidateOf(int index) const {
    const package::TSCItemInfo& item = package_.ItemInfos[size_t(index)];
    const bool masked = item.MaskIndex >= 0 && size_t(item.MaskIndex) < package_.MaskInfos.size();
    return show::CandidateOf(FrameInfo(index), StillPicture(index), masked);
}

// On the worker thread.
Slideshow::PreparedItem Slideshow::PrepareItem(const ItemOnMonitor& key, const std::atomic<bool>& cancel) {
    PreparedItem out;
    const int index = key.index;
    const package::Package& p = package_;
    if (index < 0 || size_t(index) >= p.ItemInfos.size()) return out;
    try {
        if (key.layout != workerLayout_) {
            std::lock_guard lock(laidMutex_);
            if (laid_.layout != key.layout) return out;  // for a layout already gone again
            composer_->ReplaceScreens(laid_.screens);
            workerScreenOf_ = laid_.screenOf;
            workerLayout_ = laid_.layout;
        }
        if (size_t(key.monitor) >= workerScreenOf_.size()) return out;
        const int screen = workerScreenOf_[size_t(key.monitor)];
        if (slide::KindOfExtension(p.ItemInfos[size_t(index)].Ext) == slide::ItemKind::kVideo) {
            out.videoBackdrops = composer_->ComposeVideoBackdrops();
            out.videoFile = ExtractClip(index, cancel);
        } else if (key.partner >= 0) {
            // One fill for the frame: either side asking for it gives both halves theirs.
            const bool fill = show::LookOf(FrameInfo(index), frameChoices_, true).blurFill ||
                              show::LookOf(FrameInfo(key.partner), frameChoices_, true).blurFill;
            out.frame = composer_->ComposePair(index, key.partner, fill, screen).frame;
            if (out.frame) gfx::SetAlpha(out.frame->composed.frame, 255);
        } else {
            const show::ItemLook look = show::LookOf(FrameInfo(index), frameChoices_, StillPicture(index));
            slide::FrameLook frameLook{look.drift, look.blurFill, look.focus, driftReverse_};
            if (look.drift != photoframe::DriftStrength::kOff) driftReverse_ = !driftReverse_;
            slide::LookOutcome composed = composer_->ComposeWithLook(index, frameLook, &cancel, screen);
            out.frame = std::move(composed.item.frame);
            out.drift = std::move(composed.drift);
            // Opaque as the screen shows it, so that a transition can take the frame as it is.
            if (out.frame) gfx::SetAlpha(out.frame->composed.frame, 255);
        }
    } catch (const std::exception&) {
        // As an undecodable picture: nothing changes on screen and the show goes on.
        common::TraceCaughtException("item " + std::to_string(index));
    }
    return out;
}

package::TempFile Slideshow::ExtractClip(int index, const std::atomic<bool>& cancel) const {
    const std::string ext = package::SanitizeExt(package_.ItemInfos[size_t(index)].Ext);
    const common::FilePath folder = package::GetTempFolder();
    // A clip on screen keeps its file until its device has closed; this one goes beside it.
    const common::FilePath path =
        clipsInUse_.FirstFree({package::TempFilePath(folder, package::ItemFileName(ext)),
                               package::TempFilePath(folder, package::SpareItemFileName(ext))},
                              cancel);
    if (path.empty()) return {};  // no longer wanted
    package::TempFile file(path);
    // A close or another item asked for stops a long clip between two pieces.
    package::ExtractPackageData(programPath_, path, package::ItemEntry(package_, size_t(index)), &cancel);
    return file;
}

// The item the counter names goes on screen once the worker has it: at once when it was prepared
// ahead, otherwise when ItemPrepared hears of it.
void Slideshow::AwaitItem(Awaiting stage) {
    if (!preparer_ || !order_ || !units_) return;
    awaiting_ = stage;
    awaited_ = NextWanted();
    if (std::optional<PreparedItem> item = preparer_->Take(awaited_)) {
        ContinueWith(std::move(*item));
        return;
    }
    preparer_->Request(awaited_);
}

ItemOnMonitor Slideshow::NextWanted() {
    // Only a picture shown passes the turn on, so the monitor is still the one whose turn it is
    // when the item is shown. The frame's items are planned once, until they are shown.
    const show::FrameUnit unit = units_->Next(turns_.OthersOnScreen());
    return {unit.first, turns_.NextTarget(), unit.second, layoutNumber_};
}

void Slideshow::ItemPrepared() {
    if (awaiting_ == Awaiting::kNothing || !preparer_) return;  // prepared ahead: kept for its tick
    if (std::optional<PreparedItem> item = preparer_->Take(awaited_)) ContinueWith(std::move(*item));
}

// The rest of the first item or of the tick, in the order they always had.
void Slideshow::ContinueWith(PreparedItem item) {
    const Awaiting stage = std::exchange(awaiting_, Awaiting::kNothing);
    if (closing_ || stage == Awaiting::kNothing) return;
    LoadImage(awaited_.index, false, &item, awaited_.partner);
    if (item.frame) composer_->RecycleFrame(std::move(item.frame->composed.frame));  // the worker is idle now
    ChooseNextCounter();
    if (orderKeeper_) orderKeeper_->Save(*order_);
    if (stage == Awaiting::kFirstItem) {
        ArmFirstTimer(false);
    } else {
        ArmNextTimer();
    }
    if (!TransitionRunning()) StartPendingDrift();
    PrepareNext();
}

void Slideshow::PrepareNext() {
    if (!order_ || !preparer_ || closing_) return;
    // A show of one clip plays it again at its end and never moves on by itself: a second copy
    // of the clip made ahead would only take room in the temporary folder. A stand-alone Next
    // or Back still gets the item, made on the spot.
    const auto& items = package_.ItemInfos;
    if (items.size() == 1 && slide::KindOfExtension(items[0].Ext) == slide::ItemKind::kVideo) return;
    preparer_->Request(NextWanted());
}

void Slideshow::ChooseNextCounter() {
    // The next item goes to the next monitor in turn; the others keep theirs while it is up.
    const std::vector<int> others = turns_.OthersOnScreen();
    if (units_->Shown(others)) effectList_.clear();
}

bool Slideshow::OnTimer(UINT_PTR id) {
    if (id != kSlideTimer) return false;
    SlideTimerTick();
    return true;
}

void Slideshow::SlideTimerTick() {
    if (closing_) {
        finish_(true);
        return;
    }
    ArmTimer(intervalMs_, false);
    StopGif();
    AwaitItem(Awaiting::kTick);
}

void Slideshow::FillTimerInputs(show::TimerInputs& in) const {
    const package::Package& p = package_;
    in.seconds = p.Trailer.Seconds;
    in.lastItemValid = lastItem_ >= 0 && size_t(lastItem_) < p.ItemInfos.size();
    in.lastItemDuration = in.lastItemValid ? p.ItemInfos[size_t(lastItem_)].Duration : 0;
    in.itemCount = int(p.ItemInfos.size());
    in.previewMode = run_.mode.PreviewMode;
    in.videoPlaying = videoPlaying_;
    in.transitionRunning = TransitionRunning();
    in.standalone = run_.mode.StandaloneMode;
    in.playing = playing_;
    in.singleFlashItem = in.itemCount == 1 && show::IsFlashExtension(p.ItemInfos[0].Ext);
}

void Slideshow::RestartTimer() {
    if (!(run_.mode.StandaloneMode && !playing_) && !videoPlaying_) ArmTimer(intervalMs_, true);
    if (closing_) {
        // The close waited for the transition: the password check and the close happen now.
        finish_(true);
        return;
    }
    AnimateGif();
    StartPendingDrift();  // from the frame the transition ended on
}

void Slideshow::StartPendingDrift() {
    if (!pendingDrift_ || closing_) return;
    std::optional<photoframe::DriftFrames> frames = std::exchange(pendingDrift_, std::nullopt);
    if (!shownTarget_ || !shownDisplay_) return;
    // Across the item's time on screen; a show whose timer does not move on drifts over the
    // time an item would have.
    const int seconds = package_.Trailer.Seconds > 0 ? package_.Trailer.Seconds : 5;
    const int durationMs = intervalMs_ > 1 ? intervalMs_ : seconds * 1000;
    try {
        drift_.Start(shownTarget_, *shownDisplay_, std::move(*frames), durationMs,
                     rest_.RateDivisor(run_.settings.halfRateOnBattery));
    } catch (const std::exception&) {
        common::TraceCaughtException("drift");  // the picture stands still
    }
}

void Slideshow::LoadImage(int index, bool overDesktop, PreparedItem* prepared, int partner) {
    const package::Package& p = package_;
    const package::TSCItemInfo* item =
        index >= 0 && size_t(index) < p.ItemInfos.size() ? &p.ItemInfos[size_t(index)] : nullptr;
    // The picture on screen stops where it is: a transition starts from what the screen shows.
    drift_.Stop();
    pendingDrift_.reset();
    try {
        if (overDesktop) {
            // The desktop as it was is the first frame; the item itself follows through a transition.
            ShowDesktop(item);
            showDirect_ = false;
            return;
        }
        if (!item || !prepared) return;
        StopGif();
        StopVideo();  // a stand-alone Next or Back may leave a clip before its end
        if (slide::KindOfExtension(item->Ext) == slide::ItemKind::kVideo) {
            PlayVideoItem(index, *item, *prepared);
            return;
        }
        std::optional<slide::ItemFrame>& frame = prepared->frame;
        if (!frame) return;  // an item that does not decode is skipped; the screen keeps its picture
        placementRect_ = frame->composed.placement;
        if (frame->isGif && frame->gif) {
            // Decoded with the first frame, on the worker.
            gifBackdrop_ = std::move(frame->gifBackdrop);
            gif_.Adopt(std::move(*frame->gif));
            gifPending_ = true;
        }
        currentPicture_ = index;
        lastItem_ = index;
        // Pictures take turns on the monitors, the first on the primary. Only pictures count: the
        // desktop frame of a desktop start goes to all and leaves the turn as it was.
        ShowFrame(frame->composed.frame, showDirect_, item);
        turns_.Placed(index, partner);
        // Only now: an earlier transition reaped while this one started must not start it.
        pendingDrift_ = std::move(prepared->drift);
        showDirect_ = false;
    } catch (const std::exception&) {
        // As an undecodable picture: nothing changes on screen and the show goes on.
        common::TraceCaughtException("item " + std::to_string(index));
    }
}

void Slideshow::StartEnterSound(const package::TSCItemInfo* item) {
    if (item && item->EnterSoundIndex >= 0 && enterSound_) enterSound_(item->EnterSoundIndex);
}

HWND Slideshow::MonitorHwnd(int m) const { return m == 0 ? window_ : others_[size_t(m - 1)]->hwnd(); }

win::DibSection& Slideshow::MonitorDisplay(int m) { return m == 0 ? display_ : others_[size_t(m - 1)]->display(); }

void Slideshow::ShowDesktop(const package::TSCItemInfo* item) {
    // Only the desktop frame goes to every monitor, and leaves the turn as it was.
    for (int m = 0; m < turns_.monitors(); ++m) {
        if (m == 0) {
            display_.Assign(compose::CopyDesktop(width_, height_));
        } else if (const gfx::Bitmap32* desktop = desktopOf_[size_t(m)]) {
            MonitorDisplay(m).Assign(*desktop);
        }
        ::InvalidateRect(MonitorHwnd(m), nullptr, FALSE);
    }
    StartEnterSound(item);
    AnimateGif();
}

void Slideshow::ShowFrame(gfx::Bitmap32& frame, bool direct, const package::TSCItemInfo* item) {
    const int monitor = turns_.NextTarget();
    HWND target = MonitorHwnd(monitor);
    win::DibSection& display = MonitorDisplay(monitor);
    shownTarget_ = target;
    shownDisplay_ = &display;
    if (gifPending_) {
        gif_.SetScene(std::move(gifBackdrop_), placementRect_, target, display, composer_->windowColour());
        gifPending_ = false;
    }
    StartEnterSound(item);
    if (direct) {
        // An item goes to its own monitor only: the same picture is never on two at once.
        display.Assign(frame);
        ::InvalidateRect(target, nullptr, FALSE);
        AnimateGif();
        return;
    }
    const package::Package& p = package_;
    std::string_view set = effectList_;
    int speed = p.Trailer.EffectSpeed;
    if (item && item->ItemEffectSpeed != -1) {
        set = item->ItemEffects;
        speed = item->ItemEffectSpeed;
    }
    const int effect = show::RandomEffect(set, random_);
    // Steps by the width of the monitor that shows the frame: the effect runs as it would there alone.
    StartTransition(target, display, frame, effect, trans::StepCountFor(frame.width(), speed));
}

void Slideshow::StartTransition(HWND target, win::DibSection& display, gfx::Bitmap32& frame, int effect, int steps) {
    // Prepared frames are opaque (PrepareItem): the worker takes the frame rather than a copy.
    const int frameDelayMs = kFrameDelayMs * rest_.RateDivisor(run_.settings.halfRateOnBattery);
    if (worker_.StartExchanging(target, display, frame, true, effect, frameDelayMs, steps, [this] { RestartTimer(); }))
        return;
    AnimateGif();  // shown at once (effect 0): no transition will call back
}

void Slideshow::PlayVideoItem(int index, const package::TSCItemInfo& item, PreparedItem& prepared) {
    const package::Package& p = package_;
    // Extracted by the worker; a file that cannot be played is removed when `clip` goes.
    package::TempFile clip = std::move(prepared.videoFile);
    // The clip plays in its panel over the background with the logo, shown at once everywhere.
    ShowVideoBackdrop(prepared.videoBackdrops);
    if (clip.empty()) return;  // as an undecodable picture

    if (!video_) {
        video_ = std::make_unique<VideoPlayer>(window_, clipsInUse_);
        video_->SetOnEnded([this] { VideoEnded(); });
        video_->SetOnFailed([this](const std::wstring& error) { VideoFailed(error); });
    }
    const int count = int(p.ItemInfos.size());
    VideoPlayer::Request request;
    request.file = std::move(clip);
    request.sizeMode = slide::SizeModeOf(item, p.Trailer);
    request.mute = p.Trailer.MuteVideo != 0;
    request.repeat = show::AfterVideoEnd(count, run_.mode.StandaloneMode, playing_) == show::VideoEnd::kPlayAgain;
    request.screenWidth = width_;
    request.screenHeight = height_;
    // Until the player says otherwise the clip plays: its end moves the show on, not the timer.
    beforeVideo_ = {lastItem_, currentPicture_};
    videoPlaying_ = true;
    currentPicture_ = -1;  // no picture on screen for the wallpaper command
    lastItem_ = index;
    showDirect_ = false;
    video_->Play(std::move(request), random_);
}

void Slideshow::VideoFailed(const std::wstring& error) {
    common::DebugOutput("video item not played: " + win::WideToAnsi(error));
    // As an undecodable picture: the show goes on from the item before it, on the timer.
    videoPlaying_ = false;
    lastItem_ = beforeVideo_.lastItem;
    currentPicture_ = beforeVideo_.currentPicture;
    if (!closing_) ArmNextTimer();
}

void Slideshow::ShowVideoBackdrop(const std::vector<gfx::Bitmap32>& backdrops) {
    // Every monitor of the show, whichever showed the last picture; the panel is on the main window.
    for (int m = 0; m < turns_.monitors(); ++m) {
        const size_t screen = size_t(screenOf_[size_t(m)]);
        if (screen >= backdrops.size()) continue;  // the composer could not make it
        MonitorDisplay(m).Assign(backdrops[screen]);
        ::InvalidateRect(MonitorHwnd(m), nullptr, FALSE);
    }
}

void Slideshow::VideoEnded() {
    videoPlaying_ = false;
    if (closing_) return;
    switch (show::AfterVideoEnd(int(package_.ItemInfos.size()), run_.mode.StandaloneMode, playing_)) {
        case show::VideoEnd::kNextItemNow: ArmTimer(1, true); break;
        case show::VideoEnd::kWaitForPlay: ArmTimer(1, false); break;
        case show::VideoEnd::kPlayAgain: break;  // the player loops it and never ends
    }
}

void Slideshow::StopVideo() {
    if (video_) video_->Stop();  // its file goes once the device has closed
    videoPlaying_ = false;
}

void Slideshow::StopMedia() {
    StopGif();
    StopVideo();
}

void Slideshow::ShowNotice(const std::wstring& text) {
    if (display_.empty()) return;
    const int dpi = win::ScreenDpi();
    win::UniqueGdiObject font(::CreateFontW(-::MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                            DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                            DEFAULT_PITCH, L"Tahoma"));
    {
        win::UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
        win::SelectedObject bitmap(dc.get(), display_.get());
        win::SelectedObject selectedFont(dc.get(), font.get());
        ::SetTextColor(dc.get(), RGB(0, 0, 0));
        ::SetBkColor(dc.get(), RGB(255, 255, 255));
        ::SetBkMode(dc.get(), OPAQUE);
        ::TextOutW(dc.get(), 100, 200, text.c_str(), int(text.size()));
        ::GdiFlush();
    }
    ::InvalidateRect(window_, nullptr, FALSE);
    ::UpdateWindow(window_);
}

bool Slideshow::Paint(HDC dc, const RECT& client) const {
    if (display_.empty()) return false;
    display_.Draw(dc, client);
    return true;
}

void Slideshow::ArmTimer(int intervalMs, bool enable) {
    intervalMs_ = intervalMs;
    timerEnabled_ = enable;
    ApplyTimer();
}

void Slideshow::ApplyTimer() {
    // A timer of 0 ms never fires: a stored Seconds of 0 stops the show after the first item.
    if (timerEnabled_ && intervalMs_ > 0 && !stopped_ && !rest_.resting()) {
        ::SetTimer(window_, kSlideTimer, UINT(intervalMs_), nullptr);
        timerArmed_ = true;
    } else if (timerArmed_) {
        ::KillTimer(window_, kSlideTimer);
        timerArmed_ = false;
    }
}

void Slideshow::StopTimer() {
    // A tick still waiting for its item gives up: with the timer on again, the next tick shows it.
    awaiting_ = Awaiting::kNothing;
    timerEnabled_ = false;
    ApplyTimer();
}

void Slideshow::ResumeTimer() {
    if (videoPlaying_) return;  // the clip's end moves the show on
    timerEnabled_ = true;
    ApplyTimer();
}

bool Slideshow::Playing() const { return playing_; }

show::RestChange Slideshow::DisplayChanged(show::DisplayState state) {
    if (stopped_) return show::RestChange::kNone;
    const show::RestChange change = rest_.Display(state);
    if (change == show::RestChange::kRest) Rest();
    if (change == show::RestChange::kWake) Wake();
    return change;
}

void Slideshow::Rest() {
    // Nobody sees a transition now: it ends on its picture at once, and its end arms nothing.
    worker_.RequestSkip();
    ApplyTimer();
    gif_.Hold(true);
    SetMotionPaused(true);
    if (video_) video_->Pause();
    // An item under way gives up its decode; it is asked for again on waking.
    if (preparer_) preparer_->Drop();
}

void Slideshow::Wake() {
    if (preparer_ && order_ && !closing_) {
        if (awaiting_ != Awaiting::kNothing) {
            preparer_->Request(awaited_);
        } else {
            PrepareNext();
        }
    }
    if (video_) video_->Resume();
    gif_.Hold(false);
    SetMotionPaused(false);
    ApplyTimer();
}

void Slideshow::RequestClose() {
    closing_ = true;
    worker_.RequestStop(true);
}

void Slideshow::Next() {
    if (!order_ || closing_) return;
    worker_.SkipAndWait();  // a running transition ends on its picture first, its paints served
    awaiting_ = Awaiting::kNothing;  // the tick that follows waits for its item itself
    ArmTimer(1, true);
}

void Slideshow::Back() {
    if (!order_ || closing_) return;
    worker_.SkipAndWait();
    awaiting_ = Awaiting::kNothing;
    if (units_->Back()) effectList_.clear();
    ArmTimer(1, true);
}

void Slideshow::Play() {
    playing_ = true;
    if (!TransitionRunning()) ArmTimer(1, true);
}

void Slideshow::Pause() {
    playing_ = false;
    StopTimer();
    worker_.RequestSkip();
}

void Slideshow::Stop() {
    closing_ = true;
    stopped_ = true;
    StopTimer();
    // The drift first: its frames would only take the processor from the worker that has to give up.
    drift_.Stop();
    pendingDrift_.reset();
    if (preparer_) preparer_->Stop();  // an item under way gives up; a clip made ahead goes
    worker_.RequestStop(true);
    worker_.StopAndWait();
    StopMedia();
}

void Slideshow::HideWindows() {
    for (auto& other : others_) ::ShowWindow(other->hwnd(), SW_HIDE);
}

void Slideshow::Free() {
    StopTimer();
    awaiting_ = Awaiting::kNothing;
    if (preparer_) preparer_->Stop();  // an item under way gives up; the composer is free after this
    drift_.Stop();
    pendingDrift_.reset();
    worker_.StopAndWait();
    gif_.Stop();
    // The device goes before its panel and the main window do.
    StopVideo();
    video_.reset();
    others_.clear();
    composer_.reset();
    display_ = win::DibSection();
    gifBackdrop_ = gfx::Bitmap32();
}

}  // namespace saver
