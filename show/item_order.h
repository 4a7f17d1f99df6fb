#pragma once
// Which item the slideshow loads next: sequential (with a step back), random without repetition
// inside a cycle, or one shuffled permutation repeated for the whole run; plus the intro item that
// is shown once at start and never again.

#include <span>
#include <vector>

#include "common/random.h"
#include "show/order_memory.h"

namespace show {

enum DisplayOrderCode { kSequential = 0, kRandom = 1, kShuffle = 2 };

class ItemOrder {
public:
    ItemOrder(int itemCount, int displayOrder, bool introItem, common::RandomSource& random)
        : itemCount_(itemCount), displayOrder_(displayOrder), introItem_(introItem), random_(random) {}

    // Before Start: the show continues where a previous run stopped. A random or shuffled show
    // takes its next items from the bag (dealing afresh, away from the item shown last, once it is
    // empty); a sequential one steps on from the item shown last. The intro item still opens the
    // show.
    void Resume(const OrderResume& resume);

    // Where this run stands, for the next one: the chosen item not yet shown comes first.
    OrderResume Remembered() const;

    // Start of the show: the intro item when there is one, otherwise the first choice.
    // Returns true when transitions must be switched off (see ChooseNext).
    bool Start();

    // Advances the counter by the order rules. Returns true when from now on the same item
    // repeats (one item, or an intro item followed by a single other), so transitions are
    // switched off for the rest of the run.
    //
    // `onScreen`: the items other monitors show while the chosen one will be up. A choice among
    // them is drawn again when there are items enough: random order takes the nearest item of its
    // bag that is off screen and puts the other back in its place (or, when the bag holds none,
    // deals the next cycle early); the other orders step on.
    bool ChooseNext(std::span<const int> onScreen = {});

    // Back action: from the item on screen one step backwards in sequential order (in the
    // other orders simply the next choice). Returns as ChooseNext.
    bool Back();
    // The same from `onScreen`, for a show that has drawn ahead of the item on screen.
    bool BackFrom(int onScreen);

    // Next action while paused and similar: nothing to change, the counter already names the
    // next item.

    int itemCounter() const { return itemCounter_; }
    int previousCounter() const { return previousCounter_; }
    const std::vector<int>& deck() const { return deck_; }

private:
    void StepOnce(int avoid);
    void DealDeck(int avoid);
    void NoteShown(int item);
    void DrawOffScreen(std::span<const int> onScreen, int avoid);

    int itemCount_;
    int displayOrder_;
    bool introItem_;
    common::RandomSource& random_;

    int itemCounter_ = -1;      // item the next tick loads; -1 before the first choice
    int previousCounter_ = -1;  // counter before the last choice: the item on screen
    std::vector<int> deck_;     // pending items for random and shuffle order
    bool stepBack_ = false;
    bool counterFromDeck_ = false;  // the counter was taken from the deck (random, shuffle)
    int resumeFrom_ = -1;           // the previous run's last item, until the first choice
    std::vector<int> recent_;       // items shown, newest last, at most kRecentKept
};

}  // namespace show
