#pragma once
// Which monitor the next item goes to when the show covers several: the items take turns, the
// first on the primary (monitor 0), then 1, 2, ... N-1 and round again; each monitor keeps its
// item until its next turn. Also what the other monitors show meanwhile, which the next item
// must not be (the same picture twice on screen at once).

#include <cstddef>
#include <vector>

namespace show {

class MonitorTurns {
public:
    // `monitors` >= 1 (fewer counts as one).
    explicit MonitorTurns(int monitors);

    int monitors() const { return int(items_.size()); }
    int NextTarget() const { return next_; }
    // The items on the monitors other than the next target, in no particular order.
    std::vector<int> OthersOnScreen() const;
    // The next item went on screen on NextTarget() (with `partner` beside it when two share the
    // frame; -1 for none); the turn passes on.
    void Placed(int item, int partner = -1);
    // What monitor `m` shows; -1 while it has had no item.
    int ItemOn(int monitor) const { return items_[std::size_t(monitor)]; }

    // The monitors changed: there are now carried.size() (at least one), and monitor i keeps
    // what monitor carried[i] showed (-1: nothing, a new monitor or one whose picture is gone).
    // The next turn is the first monitor that shows nothing, so none stays empty for a round;
    // when all show something it stays with the monitor whose turn it was, or passes to the next
    // of the old order that is still there.
    void Relaid(const std::vector<int>& carried);

private:
    std::vector<int> items_;
    std::vector<int> partners_;  // the second item of a monitor's frame, -1 when it has none
    int next_ = 0;
};

}  // namespace show
