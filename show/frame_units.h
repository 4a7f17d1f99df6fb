#pragma once
// What each frame of the show holds: one item, or two portrait pictures that share the frame.
//
// The order decides as it always did; a frame of two takes the item the order names and the
// order's next choice, so both count as shown (the bag gives each once per cycle, the order
// remembered between runs has both). Whether the next choice pairs is only known once it is
// drawn, so a choice that does not pair is kept for the frame after: the order is never drawn
// twice for one item.

#include <functional>
#include <span>
#include <vector>

#include "show/item_order.h"

namespace show {

struct FrameUnit {
    int first = -1;
    int second = -1;  // -1: the frame shows `first` alone
    bool paired() const { return second >= 0; }
    bool operator==(const FrameUnit&) const = default;
};

class FrameUnits {
public:
    // `mayLead(i)`: item i could open a pair (cheap: the order is drawn ahead only for such
    // items). `pairs(a, b)`: a and b, in this order, share a frame. Without `mayLead` every frame
    // holds one item, exactly as the order gives them.
    FrameUnits(ItemOrder& order, std::function<bool(int)> mayLead, std::function<bool(int, int)> pairs)
        : order_(order), mayLead_(std::move(mayLead)), pairs_(std::move(pairs)) {}

    // The next frame's items, planned once until Shown or Replan. `onScreen`: what the other
    // monitors show while it is up. Returns its unit; `transitionsOff` is set when drawing its
    // partner found that from now on the same item repeats (see ItemOrder::ChooseNext).
    FrameUnit Next(std::span<const int> onScreen = {});

    // The planned frame went on screen: the order moves on to the item after it (unless drawing
    // a partner that did not pair already did). Returns as ItemOrder::ChooseNext.
    bool Shown(std::span<const int> onScreen = {});

    // The Back action: the next frame is planned from the item before the frame on screen (the
    // order may have drawn past it). Returns as ItemOrder::ChooseNext.
    bool Back();

private:
    ItemOrder& order_;
    std::function<bool(int)> mayLead_;
    std::function<bool(int, int)> pairs_;
    bool planned_ = false;
    FrameUnit unit_;
    int onScreen_ = -1;  // the first item of the frame shown last
    // The order already names the item after the planned frame (a partner that did not pair).
    bool ahead_ = false;
    bool aheadTransitionsOff_ = false;
};

}  // namespace show
