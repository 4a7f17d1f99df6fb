#pragma once
// What the system says about the display and the power supply while the show runs: the window
// registers for the console display state and the power source, and its WM_POWERBROADCAST is
// read here into the show's terms (show/display_rest.h decides what they mean for the show).

#include <windows.h>

#include <optional>

#include "handles/handles.h"
#include "show/display_rest.h"

namespace saver {

class PowerWatch {
public:
    // Registers `window` for both notifications; a registration the system refuses is traced and
    // that notification never comes (the show then simply never rests).
    explicit PowerWatch(HWND window);

    struct Report {
        std::optional<show::DisplayState> display;
        std::optional<show::PowerSource> source;
    };
    // A WM_POWERBROADCAST's parameters: the display state or power source it reports, if any.
    static Report Read(WPARAM wp, LPARAM lp);
    // The power source now (the system's power status).
    static show::PowerSource CurrentSource();

private:
    win::UniquePowerNotify display_;
    win::UniquePowerNotify source_;
};

}  // namespace saver
