#pragma once
// The media bar of the stand-alone show: Play, Pause, Back, Next and Close as round buttons on a
// dark rounded bar near the bottom of the screen. It draws its own glyphs, so it looks the same at
// every resolution.

#include <windows.h>

#include <array>
#include <functional>

#include "win/window.h"

namespace saver {

enum class PresentationAction { Play, Pause, Back, Next, Close };

class PresentationPanel final : public win::Window {
public:
    using ActionHandler = std::function<void(PresentationAction)>;

    // A hidden child of `parent`, horizontally centred, its bottom 20 pixels (scaled) above the
    // bottom of the parent's client area.
    PresentationPanel(HWND parent, ActionHandler onAction);

    void Show();
    void Hide();
    bool Visible() const;
    // Whether a screen point lies on the panel.
    bool Contains(POINT screen) const;
    // Play is offered while paused, Pause while playing.
    void SetPlaying(bool playing);

private:
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc) const;
    int ButtonAt(POINT client) const;
    RECT ButtonRect(int index) const;
    bool Enabled(int index) const;

    ActionHandler onAction_;
    int dpi_ = 96;
    bool playing_ = true;
    int hot_ = -1;
    int pressed_ = -1;
};

}  // namespace saver
