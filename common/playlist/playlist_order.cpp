/*
 * Chooses which playlist entry plays next. Sequential mode steps currentMelody_ and wraps to 0
 * when repeat is on. Shuffle mode fills a bag with every index, mixes it, and takes entries from
 * its end. Without repeat, the bag is filled only once.
 */
#include "common/playlist/playlist_order.h"

#include <algorithm>

namespace playlist {

// A negative count is treated as an empty playlist.
PlaylistOrder::PlaylistOrder(int count, OrderOptions options, common::RandomSource& random)
    : count_(std::max(count, 0)), options_(options), random_(&random) {}

std::optional<int> PlaylistOrder::Playable() const {
    // Out-of-range indexes (-1 after a shuffle ends, count_ after a sequential run ends) turn into
    // nullopt.
    if (currentMelody_ >= 0 && currentMelody_ < count_) return currentMelody_;
    return std::nullopt;
}

std::optional<int> PlaylistOrder::Start() {
    // In shuffle mode the first entry is already drawn from a freshly mixed bag, so it is random
    // rather than 0.
    if (options_.shuffle) return Advance();
    return Playable();
}

std::optional<int> PlaylistOrder::Advance() {
    if (options_.shuffle) {
        if (shuffleBag_.empty() && !shuffleExhausted_) {
            shuffleBag_.resize(static_cast<size_t>(count_));
            for (int i = 0; i < count_; ++i) shuffleBag_[static_cast<size_t>(i)] = i;
            // Each position swaps with a position drawn uniformly from the whole range.
            for (int j = 0; j < count_; ++j) {
                const int k = random_->Below(count_);
                std::swap(shuffleBag_[static_cast<size_t>(j)], shuffleBag_[static_cast<size_t>(k)]);
            }
        }
        if (shuffleBag_.empty()) {
            currentMelody_ = -1;
        } else {
            currentMelody_ = shuffleBag_.back();
            shuffleBag_.pop_back();
            // With count 3 and no repeat, Start and two Advances give the three entries. The next
            // Advance finds the bag empty and exhausted, sets -1 and returns nullopt. With repeat
            // the bag is refilled instead.
            if (shuffleBag_.empty() && !options_.repeat) shuffleExhausted_ = true;
        }
    } else {
        // Stays at Count() once a playlist without repeat has ended.
        if (currentMelody_ < count_) ++currentMelody_;
        // With count 2 and no repeat, the sequence is 0, 1, then 2 (nullopt), and it stays at 2.
        // With repeat, 2 wraps to 0.
        if (currentMelody_ >= count_ && options_.repeat) currentMelody_ = 0;
    }
    return Playable();
}

// A list of 0 or 1 entries is never changed. Otherwise the result is any index in [0, count), 0
// included.
std::optional<int> ChooseOneRandom(int count, bool playOneRandom, common::RandomSource& random) {
    if (!playOneRandom || count <= 1) return std::nullopt;
    return random.Below(count);
}

}  // namespace playlist
