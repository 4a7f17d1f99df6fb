/*
 * Tracks what each monitor shows and whose turn is next. Placed fills the target and moves the
 * turn on round-robin, OthersOnScreen lists what the next item must avoid, and Relaid remaps both
 * after a layout change.
 */
#include "show/monitor_turns.h"

#include <algorithm>

namespace show {

// There is always at least one slot, so the modulo in Placed never divides by zero.
MonitorTurns::MonitorTurns(int monitors)
    : items_(size_t(std::max(monitors, 1)), -1), partners_(size_t(std::max(monitors, 1)), -1) {}

std::vector<int> MonitorTurns::OthersOnScreen() const {
    std::vector<int> others;
    for (int m = 0; m < monitors(); ++m) {
        if (m == next_) continue;
        for (int item : {items_[size_t(m)], partners_[size_t(m)]})
            if (item >= 0) others.push_back(item);
    }
    return others;
}

void MonitorTurns::Placed(int item, int partner) {
    items_[size_t(next_)] = item;
    partners_[size_t(next_)] = partner;
    next_ = (next_ + 1) % monitors();
}

void MonitorTurns::Relaid(const std::vector<int>& carried) {
    const int count = std::max(int(carried.size()), 1);
    std::vector<int> items(size_t(count), -1), partners(size_t(count), -1);
    for (int m = 0; m < int(carried.size()); ++m) {
        const int from = carried[size_t(m)];
        if (from < 0 || from >= monitors()) continue;
        items[size_t(m)] = items_[size_t(from)];
        partners[size_t(m)] = partners_[size_t(from)];
    }
    int next = -1;
    for (int m = 0; m < count && next < 0; ++m)
        if (items[size_t(m)] < 0) next = m;
    // Otherwise the old order from the monitor whose turn it was.
    for (int step = 0; step < monitors() && next < 0; ++step) {
        const int old = (next_ + step) % monitors();
        for (int m = 0; m < int(carried.size()); ++m)
            if (carried[size_t(m)] == old) next = m;
    }
    items_ = std::move(items);
    partners_ = std::move(partners);
    next_ = next < 0 ? 0 : next;
}

}  // namespace show
