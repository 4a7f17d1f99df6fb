#include "saver/video_player.h"

#include <mmsystem.h>

#include <sstream>
#include <utility>

namespace saver {
namespace {

constexpr wchar_t kPanelClass[] = L"SaverVideoPanel";

// "where ... source" answers "x y width height".
gfx::Rect ParseWhere(const std::wstring& reply) {
    std::wistringstream in(reply);
    int x = 0, y = 0, w = 0, h = 0;
    in >> x >> y >> w >> h;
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

VideoPlayer::VideoPlayer(HWND owner) : owner_(owner) {
    RegisterClassOnce(kPanelClass, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)), nullptr, 0);
    // Disabled: clicks and keys over the video reach the main window, which ends the show on them.
    Create(0, kPanelClass, L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DISABLED, 0, 0, 0, 0, owner);
}

VideoPlayer::~VideoPlayer() { device_.Close(); }

bool VideoPlayer::Play(const Request& request, common::RandomSource& random, std::wstring* error) {
    Stop();
    if (!hwnd()) {
        if (error) *error = L"no video panel";
        return false;
    }
    if (!device_.Open(request.file, hwnd(), error)) return false;
    const auto fail = [&](MCIERROR code) {
        if (error) *error = MciErrorText(code);
        Stop();
        return false;
    };

    std::wstring where;
    if (const MCIERROR r = device_.Send(L"where", L"source", nullptr, &where)) return fail(r);
    place_ = show::PlaceVideoPanel(request.sizeMode, ParseWhere(where), request.screenWidth, request.screenHeight, random);
    POINT origin{place_.left, place_.top};
    ::ScreenToClient(owner_, &origin);
    ::SetWindowPos(hwnd(), HWND_TOP, origin.x, origin.y, place_.width, place_.height, SWP_NOACTIVATE);

    // The picture fills the panel: the device's window covers it and scales the frames to it.
    const std::wstring size = L"at 0 0 " + std::to_wstring(place_.width) + L" " + std::to_wstring(place_.height);
    if (const MCIERROR r = device_.Send(L"put", L"window " + size)) return fail(r);
    device_.Send(L"put", L"destination " + size);  // devices that scale to their window refuse it
    for (HWND child = ::GetWindow(hwnd(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::EnableWindow(child, FALSE);
    }

    // Some devices know only the plain switch, not the volume item.
    if (request.mute && device_.Send(L"setaudio", L"volume to 0") != 0) device_.Send(L"setaudio", L"off");

    if (const MCIERROR r = device_.Send(L"window", L"state show")) return fail(r);
    if (const MCIERROR r = device_.Send(L"play", L"notify", hwnd())) return fail(r);
    ::ShowWindow(hwnd(), SW_SHOWNA);
    repeat_ = request.repeat;
    return true;
}

void VideoPlayer::Stop() {
    device_.Close();
    if (hwnd()) ::ShowWindow(hwnd(), SW_HIDE);
}

LRESULT VideoPlayer::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == MM_MCINOTIFY) {
        Notified(wp, lp);
        return 0;
    }
    return Window::HandleMessage(msg, wp, lp);
}

void VideoPlayer::Notified(WPARAM result, LPARAM deviceId) {
    // Superseded, aborted and failed plays say nothing about the clip's end. Some devices send
    // no device id with the notification; one from a device closed since then must not count.
    if (result != MCI_NOTIFY_SUCCESSFUL || !device_.IsOpen()) return;
    if (deviceId != 0 && UINT(deviceId) != device_.DeviceId()) return;
    if (repeat_) {
        device_.Send(L"seek", L"to start");
        if (device_.Send(L"play", L"notify", hwnd()) == 0) return;
    }
    Ended();
}

void VideoPlayer::Ended() {
    {
        TaskbarHidden hidden;
        device_.Close();
    }
    ::ShowWindow(hwnd(), SW_HIDE);
    if (onEnded_) onEnded_();
}

}  // namespace saver
