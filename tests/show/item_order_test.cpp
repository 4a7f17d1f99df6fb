#include "show/item_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "scripted_random.h"

namespace {

using show::ItemOrder;

// Plays the show: the item loaded at each tick, as the timer handler sees it (load the counter,
// then choose the next one). Also returns the tick from which transitions were switched off.
struct Played {
    std::vector<int> items;
    int transitionsOffFrom = -1;
};

Played Play(ItemOrder& order, int ticks) {
    Played p;
    if (order.Start()) p.transitionsOffFrom = 0;
    for (int t = 0; t < ticks; ++t) {
        p.items.push_back(order.itemCounter());
        if (order.ChooseNext() && p.transitionsOffFrom < 0) p.transitionsOffFrom = t + 1;
    }
    return p;
}

TEST(ItemOrder, OneItemRepeatsWithoutTransitions) {
    common::SeededRandom random(1);
    for (int displayOrder : {0, 1, 2}) {
        ItemOrder order(1, displayOrder, false, random);
        const Played p = Play(order, 3);
        EXPECT_EQ(p.items, (std::vector<int>{0, 0, 0})) << displayOrder;
        EXPECT_EQ(p.transitionsOffFrom, 0) << displayOrder;
    }
}

TEST(ItemOrder, TwoItemsWithIntroShowIntroOnceThenTheOtherWithoutTransitions) {
    common::SeededRandom random(7);
    for (int displayOrder : {0, 1, 2}) {
        ItemOrder order(2, displayOrder, true, random);
        const Played p = Play(order, 5);
        EXPECT_EQ(p.items, (std::vector<int>{0, 1, 1, 1, 1})) << displayOrder;
        // Item 1 still arrives through a transition; from the next tick on the same item repeats.
        EXPECT_EQ(p.transitionsOffFrom, 2) << displayOrder;
    }
}

TEST(ItemOrder, IntroItemNeverReturns) {
    common::SeededRandom random(3);
    for (int displayOrder : {0, 1, 2}) {
        ItemOrder order(4, displayOrder, true, random);
        const Played p = Play(order, 40);
        EXPECT_EQ(p.items[0], 0);
        EXPECT_EQ(std::count(p.items.begin(), p.items.end(), 0), 1) << displayOrder;
        EXPECT_EQ(p.transitionsOffFrom, -1);
    }
}

TEST(ItemOrder, RandomOrderShowsEachItemOncePerCycleAndNeverRepeatsAcrossTheBoundary) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        common::SeededRandom random(seed);
        ItemOrder order(5, show::kRandom, false, random);
        const Played p = Play(order, 30);
        for (size_t cycle = 0; cycle < 6; ++cycle) {
            std::set<int> seen(p.items.begin() + long(cycle * 5), p.items.begin() + long(cycle * 5 + 5));
            EXPECT_EQ(seen.size(), 5u) << "seed " << seed << " cycle " << cycle;
        }
        for (size_t i = 1; i < p.items.size(); ++i) EXPECT_NE(p.items[i], p.items[i - 1]) << "seed " << seed;
    }
}

TEST(ItemOrder, ShuffleRepeatsOnePermutation) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        common::SeededRandom random(seed);
        ItemOrder order(5, show::kShuffle, false, random);
        const Played p = Play(order, 15);
        std::set<int> first(p.items.begin(), p.items.begin() + 5);
        EXPECT_EQ(first.size(), 5u);
        for (size_t i = 5; i < p.items.size(); ++i) EXPECT_EQ(p.items[i], p.items[i - 5]) << "seed " << seed;
    }
}

TEST(ItemOrder, DealDoesMoreThanThreeNSwaps) {
    // Every swap exchanges positions 0 and 0: the deck stays 0..n-1 and its last entry (n-1) is
    // not the previous item (-1), so exactly 3n + 1 swaps of two draws each are made.
    ScriptedRandom random({0});
    ItemOrder order(4, show::kRandom, false, random);
    order.ChooseNext();
    EXPECT_EQ(random.calls, 2 * 13);
    EXPECT_EQ(order.itemCounter(), 3);
}

TEST(ItemOrder, SequentialBackGoesToTheItemBeforeTheOneOnScreen) {
    struct Row { int onScreen; int wantNext; };
    for (const Row r : {Row{3, 2}, Row{0, 4}, Row{4, 3}}) {
        common::SeededRandom random(1);
        ItemOrder order(5, show::kSequential, false, random);
        order.Start();  // counter 0
        while (order.itemCounter() != r.onScreen) order.ChooseNext();
        order.ChooseNext();  // item r.onScreen is loaded, the counter moves on
        order.Back();
        EXPECT_EQ(order.itemCounter(), r.wantNext) << "on screen " << r.onScreen;
        order.ChooseNext();  // the step back is used up: forward again
        EXPECT_EQ(order.itemCounter(), (r.wantNext + 1) % 5);
    }
}

TEST(ItemOrder, BackWithIntroSkipsTheIntroItem) {
    common::SeededRandom random(1);
    ItemOrder order(4, show::kSequential, true, random);
    order.Start();
    order.ChooseNext();  // intro shown, counter 1
    order.ChooseNext();  // item 1 shown, counter 2
    order.Back();
    EXPECT_EQ(order.itemCounter(), 3);
}

TEST(ItemOrder, UnknownOrderKeepsTheItemAndDoesNotHangOnTheIntroItem) {
    common::SeededRandom random(1);
    ItemOrder order(3, 7, true, random);
    order.Start();
    order.ChooseNext();
    EXPECT_EQ(order.itemCounter(), 0);
}

}  // namespace
