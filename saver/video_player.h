#pragma once
// Video items: one clip at a time played through the media control interface inside a panel of
// the main window, placed by the size mode. The end of the clip is reported to the owner, which
// moves the show on; a show made of this one clip plays it again instead.
//
// Opening, starting and closing a device take tens of milliseconds, so the device lives on a media
// thread of the player's own; the window thread only asks and places the panel. A clip's file is
// removed on that thread once its device is closed, and its name counts as in use until then.

#include <windows.h>
#include <mmsystem.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "common/package/files_in_use.h"
#include "common/package/temp_file.h"
#include "common/random.h"
#include "gfx/rect.h"
#include "saver/mci_device.h"
#include "saver/media_thread.h"
#include "show/video_place.h"
#include "win/window.h"

namespace saver {

class VideoPlayer final : private win::Window {
public:
    // The panel becomes a hidden child of `owner` (the main window, whose client area covers the
    // screen the video is placed on). `filesInUse` outlives the player.
    VideoPlayer(HWND owner, package::FilesInUse& filesInUse);
    // Closes the clip and waits for its device, serving sent messages meanwhile.
    ~VideoPlayer() override;

    struct Request {
        package::TempFile file;  // the player's from now on; removed once its device is closed
        int sizeMode = 0;
        bool mute = false;
        bool repeat = false;     // the show has this one item: play it again at its end
        int screenWidth = 0;     // the screen the panel is placed on
        int screenHeight = 0;
    };
    // Starts opening the clip and returns at once; `random` places the panel once the clip's size
    // is known. The panel shows when the clip plays. A clip that cannot be opened or started is
    // reported through the failure callback, and nothing plays then.
    void Play(Request request, common::RandomSource& random);
    // Hides the panel at once; the device closes on the media thread. Nothing is reported.
    void Stop();
    // From Play until Stop, the end or a failure.
    bool Playing() const { return state_ != State::kIdle; }

    // While the display is off: the clip (and one that starts meanwhile) holds on its frame, and
    // goes on from there.
    void Pause();
    void Resume();

    // Called when the clip plays and its panel shows.
    void SetOnStarted(std::function<void()> onStarted) { onStarted_ = std::move(onStarted); }
    // Called once the clip has ended (never for a repeating clip).
    void SetOnEnded(std::function<void()> onEnded) { onEnded_ = std::move(onEnded); }
    // Called when the clip could not be opened or started, with the system's reason.
    void SetOnFailed(std::function<void(const std::wstring&)> onFailed) { onFailed_ = std::move(onFailed); }

    HWND panel() const { return hwnd(); }
    // Where the panel went for the clip playing now, in screen coordinates.
    const show::PanelPlace& place() const { return place_; }

private:
    enum class State { kIdle, kOpening, kStarting, kPlaying };
    // What a job on the media thread tells the window thread.
    struct Reply {
        enum class Kind { kOpened, kStarted, kFailed, kReplayFailed } kind;
        uint64_t play = 0;      // the Play it answers
        gfx::Rect source;       // kOpened: the clip's frame
        UINT deviceId = 0;      // kStarted
        std::wstring error;     // kFailed
    };

    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Answer(Reply reply);  // on the media thread
    void TakeReplies();
    void Opened(const Reply& reply);
    void Notified(WPARAM result, LPARAM deviceId);
    void Close(bool ended);
    void Ended();

    // On the media thread.
    void OpenClip(uint64_t play, package::TempFile file);
    void StartClip(uint64_t play, bool mute, int width, int height);
    void Replay(uint64_t play);
    // Closes the device, then removes its file and lets its name go. At the clip's end the
    // taskbar is kept down across the close.
    void CloseClip(bool ended);
    void Fail(uint64_t play, std::wstring error);

    HWND owner_;
    package::FilesInUse& filesInUse_;

    // The window thread's.
    State state_ = State::kIdle;
    uint64_t play_ = 0;  // counts the Play and Stop calls: a reply to an earlier one is stale
    std::atomic<uint64_t> wanted_{0};  // play_ for the media thread: an open asked for earlier is skipped
    Request request_;    // what the clip opening or playing was asked with (its file has gone on)
    common::RandomSource* random_ = nullptr;
    show::PanelPlace place_;
    UINT deviceId_ = 0;
    std::function<void()> onStarted_;
    std::function<void()> onEnded_;
    std::function<void(const std::wstring&)> onFailed_;

    // The media thread's.
    MciDevice device_;
    package::TempFile file_;
    bool paused_ = false;
    bool started_ = false;  // the open clip has been told to play

    std::mutex repliesMutex_;
    std::deque<Reply> replies_;
    // Last: its jobs use everything above, and it ends before any of it goes.
    MediaThread media_;
};

}  // namespace saver
