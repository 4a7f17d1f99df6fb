/*
 * Keeps monitors in one fixed order and decides whether a reported layout differs in a way that
 * matters. DecideLayoutChange compares index by index, so both layouts must come from ShowOrder.
 * PlanRelay maps each new monitor to the old one it continues, and NextAfterRelay decides from the
 * show's state after the relay.
 */
#include "show/monitor_layout.h"

#include <algorithm>
#include <tuple>

namespace show {

MonitorLayout ShowOrder(std::vector<Monitor> monitors) {
    // Monitors with no width or no height are dropped before sorting, so they never get a turn.
    std::erase_if(monitors, [](const Monitor& m) { return m.rect.width() <= 0 || m.rect.height() <= 0; });
    // The key (!primary, left, top) puts the primary first because false sorts before true. Others
    // at (1920,0) and (-1920,0) then follow as (-1920,0), (1920,0). The stable sort keeps input
    // order on equal keys.
    std::stable_sort(monitors.begin(), monitors.end(), [](const Monitor& a, const Monitor& b) {
        return std::make_tuple(!a.primary, a.rect.left, a.rect.top) < std::make_tuple(!b.primary, b.rect.left, b.rect.top);
    });
    return monitors;
}

LayoutAction DecideLayoutChange(const MonitorLayout& shown, const MonitorLayout& now, bool everyMonitorShows) {
    if (now.empty()) return LayoutAction::kKeep;
    if (now.size() != shown.size()) return LayoutAction::kRelay;
    for (size_t i = 0; i < now.size(); ++i) {
        const Monitor& a = shown[i];
        const Monitor& b = now[i];
        if (a.rect != b.rect || a.primary != b.primary) return LayoutAction::kRelay;
        // A covered monitor stays black at any DPI; only frames are drawn at one.
        const bool showsFrames = everyMonitorShows || i == 0;
        if (showsFrames && a.dpi != b.dpi) return LayoutAction::kRelay;
    }
    return LayoutAction::kKeep;
}

RelayPlan PlanRelay(const MonitorLayout& shown, const MonitorLayout& now) {
    RelayPlan plan{std::vector<int>(now.size(), -1), std::vector<bool>(now.size(), false)};
    std::vector<bool> taken(shown.size(), false);
    auto match = [&](auto same) {
        for (size_t j = 0; j < now.size(); ++j) {
            if (plan.from[j] >= 0) continue;
            for (size_t i = 0; i < shown.size(); ++i) {
                if (taken[i] || !same(shown[i], now[j])) continue;
                plan.from[j] = int(i);
                taken[i] = true;
                break;
            }
        }
    };
    // A monitor is the same device wherever it went; without names, the one at the same place.
    match([](const Monitor& a, const Monitor& b) { return !a.device.empty() && a.device == b.device; });
    // Position is used only where either side lacks a name, so a named new device at a named old
    // one's place is not taken for it.
    match([](const Monitor& a, const Monitor& b) {
        return (a.device.empty() || b.device.empty()) && a.rect == b.rect;
    });
    for (size_t j = 0; j < now.size(); ++j) {
        if (plan.from[j] < 0) continue;
        const Monitor& was = shown[size_t(plan.from[j])];
        // Only size and DPI count: a monitor that moved but kept its size and DPI keeps its
        // picture.
        plan.keepsPicture[j] = was.rect.width() == now[j].rect.width() && was.rect.height() == now[j].rect.height() &&
                               was.dpi == now[j].dpi;
    }
    return plan;
}

AfterRelay NextAfterRelay(const RelayedShow& show) {
    // The checks are ranked: a pending item is asked for again first, a held timer blocks an
    // immediate item, and only then does resting decide.
    if (show.awaitingItem) return AfterRelay::kAskAgain;
    if ((show.clipEnded || show.monitorEmpty) && !show.timerHeld) return AfterRelay::kNextItemNow;
    return show.resting ? AfterRelay::kNothing : AfterRelay::kPrepareNext;
}

}  // namespace show
