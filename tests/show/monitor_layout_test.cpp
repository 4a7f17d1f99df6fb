/*
 * Tests how the show reacts when the set of monitors changes, as tables. DecideLayoutChange says
 * whether the windows stay or are laid again; PlanRelay maps each new monitor to the shown monitor
 * it continues (-1 for none) and says whether its picture can stay; ShowOrder sorts a layout into
 * show order; NextAfterRelay picks what the show does once re-laid. Every case alters a fresh copy
 * of one three-monitor desk and compares it with that same unaltered desk.
 */
#include "show/monitor_layout.h"

#include <gtest/gtest.h>

namespace {

using show::LayoutAction;
using show::Monitor;
using show::MonitorLayout;

// Right and bottom are left + width and top + height, and the work area is the rect less 40 pixels
// at the bottom: At("X", 1920, 0, 2560, 1440) gives rect {1920, 0, 4480, 1440} and a work bottom
// of 1400.
Monitor At(const char* device, int left, int top, int width, int height, bool primary = false, int dpi = 96) {
    Monitor m;
    m.device = device;
    m.rect = {left, top, left + width, top + height};
    m.work = {left, top, left + width, top + height - 40};
    m.dpi = dpi;
    m.primary = primary;
    return m;
}

// A laptop panel (primary) with two screens to its right, in show order.
MonitorLayout Desk() {
    // The escaped strings give device names of the form \\.\DISPLAYn; DISPLAY3 starts at 4480 =
    // 1920 + 2560, so the three stand edge to edge.
    return {At("\\\\.\\DISPLAY1", 0, 0, 1920, 1080, true), At("\\\\.\\DISPLAY2", 1920, 0, 2560, 1440),
            At("\\\\.\\DISPLAY3", 4480, 0, 1280, 1024)};
}

struct Case {
    const char* name;
    MonitorLayout now;
    bool everyMonitorShows;
    LayoutAction action;
    // from[i] is the index in the shown layout that new monitor i continues, or -1 for a monitor
    // that is new.
    std::vector<int> from;           // when re-laid
    std::vector<bool> keepsPicture;  // when re-laid
};

TEST(MonitorLayout, WhatAChangeDoesAndHowTheMonitorsContinue) {
    const MonitorLayout shown = Desk();
    // Each changed layout goes through ShowOrder, so indices in `from` are show-order indices: the
    // monitor added at -1024 lands at index 1, right after the primary, not at the end where it
    // was pushed.
    auto with = [&](auto change) {
        MonitorLayout now = Desk();
        change(now);
        return show::ShowOrder(now);
    };
    const Case cases[] = {
        {"the same layout", Desk(), true, LayoutAction::kKeep, {}, {}},
        {"only the task bar moved", with([](MonitorLayout& l) { l[0].work.top = 40; }), true, LayoutAction::kKeep,
         {}, {}},
        {"nothing to read", {}, true, LayoutAction::kKeep, {}, {}},
        {"the middle monitor removed", with([](MonitorLayout& l) { l.erase(l.begin() + 1); }), true,
         LayoutAction::kRelay, {0, 2}, {true, true}},
        {"a monitor added on the left",
         with([](MonitorLayout& l) { l.push_back(At("\\\\.\\DISPLAY4", -1024, 0, 1024, 768)); }), true,
         LayoutAction::kRelay, {0, -1, 1, 2}, {true, false, true, true}},
        {"the second monitor resized", with([](MonitorLayout& l) { l[1].rect.right = 1920 + 1920; }), true,
         LayoutAction::kRelay, {0, 1, 2}, {true, false, true}},
        {"the primary moved to the second monitor",
         with([](MonitorLayout& l) {
             l[0].primary = false;
             l[1].primary = true;
         }),
         true, LayoutAction::kRelay, {1, 0, 2}, {true, true, true}},
        {"the third monitor's DPI changed", with([](MonitorLayout& l) { l[2].dpi = 144; }), true,
         LayoutAction::kRelay, {0, 1, 2}, {true, true, false}},
        // Covered black, the other monitors have no frames to draw at another DPI...
        {"a covered monitor's DPI changed", with([](MonitorLayout& l) { l[2].dpi = 144; }), false,
         LayoutAction::kKeep, {}, {}},
        // ...but the primary's frames do, and covers follow their monitors.
        {"the primary's DPI changed, covers only", with([](MonitorLayout& l) { l[0].dpi = 120; }), false,
         LayoutAction::kRelay, {0, 1, 2}, {false, true, true}},
        {"a covered monitor removed", with([](MonitorLayout& l) { l.pop_back(); }), false, LayoutAction::kRelay,
         {0, 1}, {true, true}},
        {"monitors rearranged: the third now left of the primary",
         with([](MonitorLayout& l) { l[2].rect = {-1280, 0, 0, 1024}; }), true, LayoutAction::kRelay, {0, 2, 1},
         {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only a move or a resize of the rect, a DPI change or a change of primary counts here; a
        // moved task bar (work area only) keeps the windows.
        EXPECT_EQ(show::DecideLayoutChange(shown, c.now, c.everyMonitorShows), c.action);
        // The plan is checked only for kRelay rows; for kKeep the windows stay as they are.
        if (c.action != LayoutAction::kRelay) continue;
        const show::RelayPlan plan = show::PlanRelay(shown, c.now);
        EXPECT_EQ(plan.from, c.from);
        EXPECT_EQ(plan.keepsPicture, c.keepsPicture);
    }
}

// With every device name empty, monitors are matched by place: the third, unmoved, continues from
// index 2, while the 800x600 screen at the removed middle's origin counts as new (-1) and has no
// picture to keep.
TEST(MonitorLayout, WithoutDeviceNamesMonitorsContinueByPlace) {
    MonitorLayout shown = Desk(), now = Desk();
    for (Monitor& m : shown) m.device.clear();
    for (Monitor& m : now) m.device.clear();
    now.erase(now.begin() + 1);  // the middle one goes; the third stays where it was
    now.push_back(At("", 1920, 0, 800, 600));  // a smaller one where the middle one was
    now = show::ShowOrder(now);
    ASSERT_EQ(show::DecideLayoutChange(shown, now, true), LayoutAction::kRelay);
    const show::RelayPlan plan = show::PlanRelay(shown, now);
    EXPECT_EQ(plan.from, (std::vector<int>{0, -1, 2}));
    EXPECT_EQ(plan.keepsPicture, (std::vector<bool>{true, false, true}));
}

// Here the primary comes first and the rest follow by left edge (C at -800, B at 0, A at 1024),
// even though B sits below the primary; E, with zero width and height, is dropped.
TEST(MonitorLayout, ShowOrderPutsThePrimaryFirstAndDropsEmptyMonitors) {
    const MonitorLayout ordered = show::ShowOrder({At("B", 0, 768, 800, 600), At("C", -800, 0, 800, 600),
                                                   At("P", 0, 0, 1024, 768, true), At("E", 5000, 0, 0, 0),
                                                   At("A", 1024, 0, 800, 600)});
    std::vector<std::string> devices;
    for (const Monitor& m : ordered) devices.push_back(m.device);
    EXPECT_EQ(devices, (std::vector<std::string>{"P", "C", "B", "A"}));
}

TEST(MonitorLayout, WhatComesNextOnceTheWindowsAreLaidAgain) {
    using show::AfterRelay;
    struct Row {
        const char* name;
        show::RelayedShow show;
        AfterRelay next;
    };
    // Fields: awaiting item, clip ended, a monitor empty, timer held, resting.
    const Row rows[] = {
        {"every monitor keeps its picture", {false, false, false, false, false}, AfterRelay::kPrepareNext},
        {"a monitor lost its picture", {false, false, true, false, false}, AfterRelay::kNextItemNow},
        {"the clip ended", {false, true, false, false, false}, AfterRelay::kNextItemNow},
        {"a tick waits for its item", {true, false, true, false, false}, AfterRelay::kAskAgain},
        {"a tick waits, the display off", {true, false, false, false, true}, AfterRelay::kAskAgain},
        {"the stand-alone show paused", {false, true, true, true, false}, AfterRelay::kPrepareNext},
        {"the display off, a monitor empty", {false, false, true, false, true}, AfterRelay::kNextItemNow},
        {"the display off, pictures kept", {false, false, false, false, true}, AfterRelay::kNothing},
        {"paused with the display off", {false, false, true, true, true}, AfterRelay::kNothing},
    };
    // In these rows a tick waiting for its item always asks again; a held timer without the
    // display off goes to kPrepareNext even when the clip ended and a monitor is empty; with the
    // display off only an empty monitor brings the next item at once, and not while paused.
    for (const Row& r : rows) EXPECT_EQ(show::NextAfterRelay(r.show), r.next) << r.name;
}

}  // namespace
