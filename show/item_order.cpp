#include "show/item_order.h"

#include <algorithm>
#include <utility>

namespace show {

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
void ItemOrder::DealDeck(int prev) {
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
        if (swaps > 3 * n && deck_.back() != prev) break;
    }
}

void ItemOrder::StepOnce(int prev) {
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
        if (deck_.empty()) DealDeck(prev);
        itemCounter_ = deck_.back();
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

bool ItemOrder::ChooseNext() {
    const int n = itemCount_;
    const int prev = itemCounter_;
    previousCounter_ = prev;
    if (n > 0) {
        const bool moves = displayOrder_ == kSequential || displayOrder_ == kRandom || displayOrder_ == kShuffle;
        do {
            StepOnce(prev);
            // An order that never moves would spin here forever on the intro item.
        } while (moves && n > 1 && introItem_ && itemCounter_ <= 0);
    }
    stepBack_ = false;
    return n <= 1 || (introItem_ && n <= 2 && prev != 0);
}

bool ItemOrder::Back() {
    itemCounter_ = previousCounter_;
    stepBack_ = true;
    return ChooseNext();
}

}  // namespace show
