#pragma once
// Which melody plays next. The playlist is a count of entries (built-in melodies or the user's own
// files); the order is sequential or shuffled, once or repeated. The saver starts the entry it is
// given and asks for the next one when the music player reports a successful completion.

#include <optional>
#include <utility>
#include <vector>

#include "common/random.h"

namespace playlist {

struct OrderOptions {
    bool shuffle = false;  // ShuffleMelody
    bool repeat = false;   // Loop
};

class PlaylistOrder {
public:
    // `random` must outlive the order.
    PlaylistOrder(int count, OrderOptions options, common::RandomSource& random);

    // The entry to start with when the music starts: in shuffle mode the first entry of a new bag
    // (the completion step run once), otherwise CurrentMelody (0). nullopt for an empty playlist.
    std::optional<int> Start();

    // After a successful completion: the next entry, or nullopt when the music stops here.
    std::optional<int> Advance();

    int Count() const { return count_; }
    // The entry playing or last played; -1 once a shuffled playlist has ended, Count() once a
    // sequential one has.
    int CurrentMelody() const { return currentMelody_; }
    const std::vector<int>& ShuffleBag() const { return shuffleBag_; }
    bool ShuffleExhausted() const { return shuffleExhausted_; }

private:
    std::optional<int> Playable() const;

    int count_;
    OrderOptions options_;
    common::RandomSource* random_;
    int currentMelody_ = 0;
    std::vector<int> shuffleBag_;  // emptied from its end
    bool shuffleExhausted_ = false;
};

// The one-random-item choice made while the playlist is prepared: with `playOneRandom` and more
// than one entry, a random entry k is copied over entry 0 and the list cut to that one entry.
// Returns k, or nullopt when the list stays as it is.
std::optional<int> ChooseOneRandom(int count, bool playOneRandom, common::RandomSource& random);

template <typename Entry>
void CutToOneRandom(std::vector<Entry>& entries, bool playOneRandom, common::RandomSource& random) {
    const std::optional<int> k = ChooseOneRandom(static_cast<int>(entries.size()), playOneRandom, random);
    if (!k) return;
    if (*k != 0) entries[0] = std::move(entries[static_cast<size_t>(*k)]);
    entries.resize(1);
}

}  // namespace playlist
