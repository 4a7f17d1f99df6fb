#pragma once
// Which item shares a frame with a given one in the preview: the pairs the show makes on its first
// pass in show order. The saver's order pairs an item with the next one it draws (show/frame_units.h):
// in show order an item opens a frame, takes the next item when the two pair (the saver's rule,
// show::CanPair) and otherwise shows alone. A frame's pairing depends on the frames before it, but
// only back to an item that cannot pair at all (or the intro item, which never pairs), so the walk
// starts there.

#include <functional>

#include "show/photo_frame.h"

namespace studio {

// `candidate(i)`: what the pair rule needs of show item i (asked only as the walk needs it).
// Returns the item that shares `item`'s frame of width x height, or -1.
int PairPartner(int item, int count, bool introItem, int width, int height, const show::FrameChoices& choices,
                const std::function<show::PairCandidate(int)>& candidate);

}  // namespace studio
