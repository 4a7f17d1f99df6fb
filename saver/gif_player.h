#pragma once
// The animation of a GIF item after its first frame is on screen: a one-shot timer draws frame
// after frame over the item's backdrop into its placement rectangle, waiting each frame's own
// delay, and starts over when the file loops. Any change of item stops it.
//
// The whole file is decoded by Load, so the extracted file can be deleted right after. The timer
// lives on a message-only window of the player's own; it runs on the thread that created the
// player, which must pump messages.

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "common/files/file_path.h"
#include "gfx/bitmap32.h"
#include "gfx/codec/gif_animation.h"
#include "gfx/compose/colorref.h"
#include "gfx/rect.h"
#include "show/gif_playback.h"
#include "gfx/dib_section_win.h"
#include "win/window.h"

namespace saver {

class GifPlayer final : private win::Window {
public:
    GifPlayer();
    ~GifPlayer() override;

    // Stops any animation and decodes the file. False when it does not decode (`error` says why);
    // the player is then empty.
    bool Load(const common::FilePath& file, std::string* error = nullptr);
    // Stops any animation and takes one already decoded (the show decodes it ahead, with the
    // item's first frame).
    void Adopt(gfx::codec::GifAnimation animation);
    bool Loaded() const { return animation_.has_value(); }

    // Of the loaded GIF (only while Loaded()): the composed frame 0 (see-through pixels with alpha
    // 0; compose::PrepareGifPicture makes the item's picture of it), whether any frame has a
    // transparent colour, and its logical screen size.
    gfx::Bitmap32 FirstFrame();
    bool Transparent() const { return transparent_; }
    const gfx::codec::GifAnimation& Animation() const { return *animation_; }

    // Where the frames go once animated: `backdrop` is the background with logo and caption at the
    // display's size; `placement` the rectangle the picture covers (it may reach beyond the
    // display); `display` the picture that `target` shows, replaced by every frame (it must outlive
    // the animation); see-through pixels take the colour `backgroundColour`.
    void SetScene(gfx::Bitmap32 backdrop, gfx::Rect placement, HWND target, win::DibSection& display,
                  compose::ColorRef backgroundColour);

    // Starts the animation of a loaded GIF with more than one frame: the first tick comes 1 ms
    // later and draws frame 0 again. Does nothing without a GIF, without a scene or after a halt.
    void Animate();
    // Stops the timer and frees the GIF and the scene; the screen keeps the last frame drawn.
    void Stop();
    // The timer is armed (false once a GIF that does not loop reached its last frame).
    bool Animating() const { return timerArmed_; }

    // While held the animation stands on the frame it shows (no timer, nothing drawn), and an
    // Animate waits; letting go goes on with the next frame, or starts what was asked meanwhile.
    void Hold(bool hold);

    // Called after every frame drawn by the timer, with the frame's index (tests log it).
    void SetFrameLog(std::function<void(int frame)> log) { frameLog_ = std::move(log); }

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Arm(int waitMs);
    void Disarm();
    void TimerTick();
    void DrawFrame(int frame);

    std::optional<gfx::codec::GifAnimation> animation_;
    show::GifPlayback playback_;
    bool transparent_ = false;
    bool timerArmed_ = false;
    bool held_ = false;
    bool armOnRelease_ = false;    // it was animating when held
    bool startOnRelease_ = false;  // Animate came while held

    struct Scene {
        gfx::Bitmap32 backdrop;
        gfx::Rect placement;
        HWND target = nullptr;
        win::DibSection* display = nullptr;
        compose::ColorRef backgroundColour = 0;
    };
    std::optional<Scene> scene_;
    gfx::Bitmap32 canvas_;
    std::function<void(int)> frameLog_;
};

}  // namespace saver
