#pragma once
// Video items: one clip at a time played through the media control interface inside a panel of
// the main window, placed by the size mode. The end of the clip is reported to the owner, which
// moves the show on; a show made of this one clip plays it again instead.

#include <windows.h>
#include <mmsystem.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/random.h"
#include "saver/mci_device.h"
#include "gfx/rect.h"
#include "show/video_place.h"
#include "win/window.h"

namespace saver {

class VideoPlayer final : private win::Window {
public:
    // The panel becomes a hidden child of `owner` (the main window, whose client area covers the
    // screen the video is placed on).
    explicit VideoPlayer(HWND owner);
    ~VideoPlayer() override;

    struct Request {
        std::filesystem::path file;  // stays in place while the clip plays; the owner deletes it
        int sizeMode = 0;
        bool mute = false;
        bool repeat = false;         // the show has this one item: play it again at its end
        int screenWidth = 0;         // the screen the panel is placed on
        int screenHeight = 0;
    };
    // Opens the clip, places and shows the panel and starts playing. False (with the reason in
    // `error`) when the clip cannot be opened or started; nothing plays then.
    bool Play(const Request& request, common::RandomSource& random, std::wstring* error = nullptr);
    // Closes the device and hides the panel; no end is reported.
    void Stop();
    bool Playing() const { return device_.IsOpen(); }

    // Called once the clip has ended and its device is closed (never for a repeating clip).
    void SetOnEnded(std::function<void()> onEnded) { onEnded_ = std::move(onEnded); }

    HWND panel() const { return hwnd(); }
    // Where the panel went for the clip playing now, in screen coordinates.
    const show::PanelPlace& place() const { return place_; }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Notified(WPARAM result, LPARAM deviceId);
    void Ended();

    HWND owner_;
    MciDevice device_;
    show::PanelPlace place_;
    bool repeat_ = false;
    std::function<void()> onEnded_;
};

}  // namespace saver
