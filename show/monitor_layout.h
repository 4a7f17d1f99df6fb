#pragma once
// The monitors a running show covers, and what it does when Windows reports a display change:
// nothing when the layout it covers is still the same (Wine's session set-up and driver hiccups
// report changes that change nothing), otherwise the windows are laid out again over the monitors
// there are now. A monitor that goes away (a DisplayPort screen on standby) must not throw the
// user to the desktop, so the show never ends for a layout change.

#include <string>
#include <vector>

namespace show {

struct MonitorRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool operator==(const MonitorRect&) const = default;
};

struct Monitor {
    std::string device;  // the system's name for it (\\.\DISPLAY2); empty when unknown
    MonitorRect rect;    // screen coordinates
    MonitorRect work;    // without the task bar; the show covers the whole monitor regardless
    int dpi = 96;
    bool primary = false;
    bool operator==(const Monitor&) const = default;
};

// In show order: the primary first (the main window's, where the first item goes), then the
// others left to right, then top to bottom, which is the order of their turns. Empty monitors
// (no pixels) are left out.
using MonitorLayout = std::vector<Monitor>;
MonitorLayout ShowOrder(std::vector<Monitor> monitors);

enum class LayoutAction {
    kKeep,   // the show goes on as laid out
    kRelay,  // the windows go to the monitors there are now
};

// `shown` is the layout the windows cover, `now` the one just read (both in show order).
// `everyMonitorShows` is false when the user turned dual-monitor support off: the other monitors
// are then only covered black, so their DPI does not matter. Work areas never matter. A layout
// that reads empty (every monitor asleep at once) is nothing to lay out over: the show keeps its
// windows until a layout with monitors comes.
LayoutAction DecideLayoutChange(const MonitorLayout& shown, const MonitorLayout& now, bool everyMonitorShows);

// How the monitors of `now` continue those of `shown`, one entry per monitor of `now`.
struct RelayPlan {
    // The monitor of `shown` it is (the same device, or without device names the same place);
    // -1 for a monitor that was not there.
    std::vector<int> from;
    // Its picture stays on screen: it continues a monitor of the same pixel size and DPI. Any
    // other monitor starts over in the window colour, and its next frame is composed for it.
    std::vector<bool> keepsPicture;
};
RelayPlan PlanRelay(const MonitorLayout& shown, const MonitorLayout& now);

// Where the show stands once its windows are laid out again.
struct RelayedShow {
    bool awaitingItem = false;    // a tick (or the start) waits for its item, made for the old layout
    bool clipEnded = false;       // a clip was playing: it ended with its window's size
    bool monitorEmpty = false;    // a monitor of the show has no picture (new, resized, or before its turn)
    bool timerHeld = false;       // the stand-alone show is paused: nothing moves on by itself
    bool resting = false;         // the display is off: nothing is made until it is back
};
enum class AfterRelay {
    kAskAgain,     // the item waited for is asked for again, for the new layout
    kNextItemNow,  // the next item comes at once (the timer fires now; a resting show waits)
    kPrepareNext,  // the next item is made ahead for the new layout, for its usual time
    kNothing,      // it is made when the show goes on
};
// A monitor left without a picture, or a show whose clip ended, gets the next item at once rather
// than after a whole item's time of the window colour.
AfterRelay NextAfterRelay(const RelayedShow& show);

}  // namespace show
