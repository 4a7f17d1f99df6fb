#include "show/monitor_turns.h"

#include <algorithm>

namespace show {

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

}  // namespace show
