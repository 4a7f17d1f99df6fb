#include "show/item_order.h"

#include <algorithm>
#include <utility>

namespace show {

void ItemOrder::Resume(const OrderResume& resume) {
    deck_ = resume.bag;
    recent_ = resume.recent;
    resumeFrom_ = resume.LastShown();
    counterFromDeck_ = false;
}

OrderResume ItemOrder::Remembered() const {
    OrderResume r;
    r.recent = recent_;
    if (displayOrder_ != kRandom && displayOrder_ != kShuffle) return r;
    r.bag = deck_;
    if (!counterFromDeck_ || itemCounter_ < 0) return r;
    if (displayOrder_ == kRandom) {
        r.bag.push_back(itemCounter_);  // taken out, not shown: it goes back on top
    } else if (!r.bag.empty()) {
        // Undo the turn that brought the counter up, so that the permutation goes on from it.
        std::rotate(r.bag.rbegin(), r.bag.rbegin() + 1, r.bag.rend());
    }
    return r;
}

void ItemOrder::NoteShown(int item) {
    if (!recent_.empty() && recent_.back() == item) return;
    recent_.push_back(item);
    if (recent_.size() > kRecentKept) recent_.erase(recent_.begin());
}

bool ItemOrder::Start() {
    itemCounter_ = -1;
    if (introItem_ && itemCount_ >= 1) {
        itemCounter_ = 0;
        return false;
    }
    return ChooseNext();
}

// Swaps random pairs until more than 3n swaps are done and the last entry is not the item just
// shown, so a new cycle never starts with the item that ended the previous one.
void ItemOrder::DealDeck(int avoid) {
    const int n = itemCount_;
    deck_.resize(size_t(n));
    for (int i = 0; i < n; ++i) deck_[size_t(i)] = i;
    int swaps = 0;
    while (true) {
        ++swaps;
        const int a = random_.Below(n);
        const int b = random_.Below(n);
        std::swap(deck_[size_t(a)], deck_[size_t(b)]);
        if (n < 2) break;
        if (swaps > 3 * n && deck_.back() != avoid) break;
    }
}

void ItemOrder::StepOnce(int avoid) {
    const int n = itemCount_;
    switch (displayOrder_) {
    case kSequential:
        if (stepBack_) {
            itemCounter_ = (itemCounter_ - 1) % n;  // C++ remainder keeps the dividend's sign
            if (itemCounter_ < 0) itemCounter_ = n - 1;
        } else {
            itemCounter_ = (itemCounter_ + 1) % n;
        }
        break;
    case kRandom:
    case kShuffle:
        if (deck_.empty()) DealDeck(avoid);
        itemCounter_ = deck_.back();
        counterFromDeck_ = true;
        if (displayOrder_ == kRandom) {
            deck_.pop_back();
        } else {
            std::rotate(deck_.begin(), deck_.begin() + 1, deck_.end());
        }
        break;
    default:
        break;  // an unknown order keeps the item
    }
}

void ItemOrder::DrawOffScreen(std::span<const int> onScreen, int avoid) {
    auto on = [&](int item) { return std::find(onScreen.begin(), onScreen.end(), item) != onScreen.end(); };
    // Which items could come at all: the intro item never comes back once the show runs.
    int candidates = 0;
    for (int i = introItem_ && itemCount_ > 1 ? 1 : 0; i < itemCount_; ++i) candidates += on(i) ? 0 : 1;
    if (candidates == 0 || !on(itemCounter_)) return;
    const auto usable = [&](int item) { return !on(item) && !(introItem_ && itemCount_ > 1 && item == 0); };
    if (displayOrder_ == kRandom) {
        auto found = std::find_if(deck_.rbegin(), deck_.rend(), usable);
        if (found != deck_.rend()) {
            // The item on screen goes to the bottom of the bag: it still comes in this cycle.
            const int next = *found;
            deck_.erase(std::next(found).base());
            deck_.insert(deck_.begin(), itemCounter_);
            itemCounter_ = next;
            return;
        }
        // Nothing left in this cycle that is off screen: the next cycle starts now. The item on
        // screen is in it, so it is not lost; it only does not come twice in a row.
        DealDeck(avoid);
        found = std::find_if(deck_.rbegin(), deck_.rend(), usable);
        itemCounter_ = *found;
        deck_.erase(std::next(found).base());
        return;
    }
    if (displayOrder_ != kSequential && displayOrder_ != kShuffle) return;
    for (int tries = 0; tries < itemCount_ && !usable(itemCounter_); ++tries) StepOnce(avoid);
}

bool ItemOrder::ChooseNext(std::span<const int> onScreen) {
    const int n = itemCount_;
    const int prev = itemCounter_;
    previousCounter_ = prev;
    if (prev >= 0) NoteShown(prev);
    counterFromDeck_ = false;
    // The first choice after a resume goes on from where the previous run stopped.
    const int from = std::exchange(resumeFrom_, -1);
    if (from >= 0) itemCounter_ = from;
    const int avoid = from >= 0 ? from : prev;
    if (n > 0) {
        const bool moves = displayOrder_ == kSequential || displayOrder_ == kRandom || displayOrder_ == kShuffle;
        do {
            StepOnce(avoid);
            // An order that never moves would spin here forever on the intro item.
        } while (moves && n > 1 && introItem_ && itemCounter_ <= 0);
        if (!onScreen.empty()) DrawOffScreen(onScreen, avoid);
    }
    stepBack_ = false;
    return n <= 1 || (introItem_ && n <= 2 && prev != 0);
}

bool ItemOrder::Back() { return BackFrom(previousCounter_); }

bool ItemOrder::BackFrom(int onScreen) {
    itemCounter_ = onScreen;
    stepBack_ = true;
    return ChooseNext();
}

}  // namespace show
