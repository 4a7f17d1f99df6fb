/*
 * Finds the item that shares a preview frame with a given one by replaying the show's first-pass
 * pairing from the nearest point where earlier items cannot matter.
 */
#include "preview_pairs.h"

#include <map>

namespace studio {

int PairPartner(int item, int count, bool introItem, int width, int height, const show::FrameChoices& choices,
                const std::function<show::PairCandidate(int)>& candidate) {
    // Only landscape frames pair, so a square or portrait screen returns -1 at once.
    if (!choices.portraitPairs || width <= height || item < 0 || item >= count) return -1;
    std::map<int, show::PairCandidate> known;
    const auto of = [&](int i) -> const show::PairCandidate& {
        auto it = known.find(i);
        if (it == known.end()) it = known.emplace(i, candidate(i)).first;
        return it->second;
    };
    const auto intro = [&](int i) { return introItem && i == 0; };
    if (intro(item) || !show::MayPair(of(item))) return -1;
    // Backs up over items that may pair, stopping after one that cannot or at the intro, since
    // pairing restarts there.
    int start = item;
    while (start > 0 && !intro(start - 1) && show::MayPair(of(start - 1))) --start;
    for (int i = start; i <= item;) {
        // A pair consumes two items. With start 2 and items 2 and 3 pairing, item 4 is tried next,
        // so item 4's partner depends on whether item 2 paired.
        if (i + 1 < count && !intro(i + 1) && show::CanPair(of(i), of(i + 1), width, height, choices)) {
            if (i == item) return i + 1;
            if (i + 1 == item) return i;
            i += 2;
        } else {
            if (i == item) return -1;
            ++i;
        }
    }
    return -1;
}

}  // namespace studio
