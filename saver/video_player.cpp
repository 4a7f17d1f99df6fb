#include "saver/video_player.h"

#include <mmsystem.h>

#include <cwchar>
#include <memory>
#include <utility>

#include "common/debug_output.h"

namespace saver {
namespace {

constexpr wchar_t kPanelClass[] = L"SaverVideoPanel";
constexpr UINT kRepliesWaiting = WM_APP + 1;

// "where ... source" answers "x y width height".
gfx::Rect ParseWhere(const std::wstring& reply) {
    int values[4] = {};
    const wchar_t* at = reply.c_str();
    for (int& value : values) {
        wchar_t* end = nullptr;
        const long n = std::wcstol(at, &end, 10);
        if (end == at) break;  // the rest stay 0, as a short reply left them before
        value = int(n);
        at = end;
    }
    auto [x, y, w, h] = values;
    // A bottom-up frame format reports a negative height; the picture is as tall either way.
    if (w < 0) w = -w;
    if (h < 0) h = -h;
    return {x, y, x + w, y + h};
}

// Closing the device may bring the taskbar up over the full-screen window; keeping it hidden
// across the close avoids that. Only a taskbar that was showing is shown again.
class TaskbarHidden {
public:
    TaskbarHidden() : taskbar_(::FindWindowW(L"Shell_TrayWnd", nullptr)) {
        wasVisible_ = taskbar_ && ::IsWindowVisible(taskbar_);
        if (wasVisible_) ::ShowWindow(taskbar_, SW_HIDE);
    }
    ~TaskbarHidden() {
        if (wasVisible_) ::ShowWindow(taskbar_, SW_SHOWNA);
    }
    TaskbarHidden(const TaskbarHidden&) = delete;
    TaskbarHidden& operator=(const TaskbarHidden&) = delete;

private:
    HWND taskbar_;
    bool wasVisible_ = false;
};

}  // namespace

VideoPlayer::VideoPlayer(HWND owner, package::FilesInUse& filesInUse) : owner_(owner), filesInUse_(filesInUse) {
    RegisterClassOnce(kPanelClass, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)), nullptr, 0);
    // Disabled: clicks and keys over the video reach the main window, which ends the show on them.
    Create(0, kPanelClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DISABLED, 0, 0, 0, 0, owner);
}

VideoPlayer::~VideoPlayer() { Stop(); }

void VideoPlayer::Play(Request request, common::RandomSource& random) {
    Stop();
    if (!hwnd()) {
        common::DebugOutput("video: no panel to play in");
        if (onFailed_) onFailed_(L"no video panel");
        return;
    }
    state_ = State::kOpening;
    const uint64_t play = ++play_;
    wanted_ = play;
    random_ = &random;
    filesInUse_.Add(request.file.path());
    media_.Post([this, play, file = std::make_shared<package::TempFile>(std::move(request.file))]() mutable {
        OpenClip(play, std::move(*file));
    });
    request_ = std::move(request);
}

void VideoPlayer::Stop() { Close(false); }

void VideoPlayer::Close(bool ended) {
    if (hwnd()) ::ShowWindow(hwnd(), SW_HIDE);
    if (state_ == State::kIdle) return;
    state_ = State::kIdle;
    wanted_ = ++play_;
    deviceId_ = 0;
    media_.Post([this, ended] { CloseClip(ended); });
}

LRESULT VideoPlayer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == MM_MCINOTIFY) {
        Notified(wp, lp);
        return 0;
    }
    if (msg == kRepliesWaiting) {
        TakeReplies();
        return 0;
    }
    return Window::HandleMessage(msg, wp, lp);
}

void VideoPlayer::TakeReplies() {
    std::deque<Reply> replies;
    {
        std::lock_guard lock(repliesMutex_);
        replies.swap(replies_);
    }
    for (const Reply& reply : replies) {
        if (reply.play != play_ || state_ == State::kIdle) continue;  // stopped since it was asked
        switch (reply.kind) {
            case Reply::Kind::kOpened: Opened(reply); break;
            case Reply::Kind::kStarted:
                deviceId_ = reply.deviceId;
                state_ = State::kPlaying;
                ::ShowWindow(hwnd(), SW_SHOWNA);
                if (onStarted_) onStarted_();
                break;
            case Reply::Kind::kFailed:
                // The media thread has closed the device already.
                state_ = State::kIdle;
                wanted_ = ++play_;
                ::ShowWindow(hwnd(), SW_HIDE);
                if (onFailed_) onFailed_(reply.error);
                break;
            case Reply::Kind::kReplayFailed: Ended(); break;
        }
    }
}

void VideoPlayer::Opened(const Reply& reply) {
    place_ = show::PlaceVideoPanel(request_.sizeMode, reply.source, request_.screenWidth, request_.screenHeight, *random_);
    POINT origin{place_.left, place_.top};
    ::ScreenToClient(owner_, &origin);
    ::SetWindowPos(hwnd(), HWND_TOP, origin.x, origin.y, place_.width, place_.height, SWP_NOACTIVATE);
    state_ = State::kStarting;
    media_.Post([this, play = reply.play, mute = request_.mute, w = place_.width, h = place_.height] {
        StartClip(play, mute, w, h);
    });
}

void VideoPlayer::Notified(WPARAM result, LPARAM deviceId) {
    // Superseded, aborted and failed plays say nothing about the clip's end. Some devices send
    // no device id with the notification; one from a device closed since then must not count.
    if (result != MCI_NOTIFY_SUCCESSFUL || state_ != State::kPlaying) return;
    if (deviceId != 0 && UINT(deviceId) != deviceId_) return;
    if (request_.repeat) {
        media_.Post([this, play = play_] { Replay(play); });
        return;
    }
    Ended();
}

void VideoPlayer::Ended() {
    Close(true);
    if (onEnded_) onEnded_();
}

// The media thread's side.

void VideoPlayer::Answer(Reply reply) {
    {
        std::lock_guard lock(repliesMutex_);
        replies_.push_back(std::move(reply));
    }
    if (!::PostMessageW(hwnd(), kRepliesWaiting, 0, 0)) common::DebugOutput("video: reply not posted");
}

void VideoPlayer::Fail(uint64_t play, std::wstring error) {
    CloseClip(false);
    Answer({Reply::Kind::kFailed, play, {}, 0, std::move(error)});
}

void VideoPlayer::OpenClip(uint64_t play, package::TempFile file) {
    CloseClip(false);
    file_ = std::move(file);
    if (play != wanted_) {
        CloseClip(false);  // stopped or replaced before its turn came: not worth opening
        return;
    }
    std::wstring error;
    if (!device_.Open(file_.path(), hwnd(), &error)) {
        Fail(play, std::move(error));
        return;
    }
    std::wstring where;
    if (const MCIERROR r = device_.Send(L"where", L"source", nullptr, &where)) {
        Fail(play, MciErrorText(r));
        return;
    }
    Answer({Reply::Kind::kOpened, play, ParseWhere(where), 0, {}});
}

void VideoPlayer::StartClip(uint64_t play, bool mute, int width, int height) {
    if (!device_.IsOpen()) return;  // closed by a Stop since
    // The picture fills the panel: the device's window covers it and scales the frames to it.
    const std::wstring size = L"at 0 0 " + std::to_wstring(width) + L" " + std::to_wstring(height);
    if (const MCIERROR r = device_.Send(L"put", L"window " + size)) {
        Fail(play, MciErrorText(r));
        return;
    }
    device_.Send(L"put", L"destination " + size);  // devices that scale to their window refuse it
    for (HWND child = ::GetWindow(hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::EnableWindow(child, FALSE);
    }
    // Some devices know only the plain switch, not the volume item.
    if (mute && device_.Send(L"setaudio", L"volume to 0") != 0) device_.Send(L"setaudio", L"off");

    if (const MCIERROR r = device_.Send(L"window", L"state show")) {
        Fail(play, MciErrorText(r));
        return;
    }
    if (const MCIERROR r = device_.Send(L"play", L"notify", hwnd())) {
        Fail(play, MciErrorText(r));
        return;
    }
    started_ = true;
    if (paused_) device_.Send(L"pause");
    Answer({Reply::Kind::kStarted, play, {}, device_.DeviceId(), {}});
}

void VideoPlayer::Pause() {
    media_.Post([this] {
        paused_ = true;
        if (device_.IsOpen() && started_) device_.Send(L"pause");
    });
}

void VideoPlayer::Resume() {
    media_.Post([this] {
        paused_ = false;
        // From where it stands, with a notification of its own for its end.
        if (device_.IsOpen() && started_) device_.Send(L"play", L"notify", hwnd());
    });
}

void VideoPlayer::Replay(uint64_t play) {
    if (!device_.IsOpen()) return;
    device_.Send(L"seek", L"to start");
    if (device_.Send(L"play", L"notify", hwnd()) != 0) {
        Answer({Reply::Kind::kReplayFailed, play, {}, 0, {}});
        return;
    }
    if (paused_) device_.Send(L"pause");
}

void VideoPlayer::CloseClip(bool ended) {
    if (ended && device_.IsOpen()) {
        TaskbarHidden hidden;
        device_.Close();
    }
    device_.Close();
    started_ = false;
    if (file_.empty()) return;
    const common::FilePath name = file_.path();
    file_.Remove();
    filesInUse_.Release(name);
}

}  // namespace saver
