/*
 * Tests MonitorTurns, which records the item on each monitor and hands the next item to monitors
 * in turn, starting from the primary at index 0, and its use with ItemOrder so no item is on two
 * monitors at once. OthersOnScreen lists the items on every monitor except the next target, both
 * items of a pair included; ChooseNext takes that list as items to avoid. Relaid carries each
 * monitor's item over after a layout change and sets whose turn comes next.
 */
#include "show/monitor_turns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "show/item_order.h"

namespace {

using show::ItemOrder;
using show::MonitorTurns;

TEST(MonitorTurns, ItemsTakeTurnsFromThePrimaryAndStayUntilTheirMonitorsNextTurn) {
    // Five items over three monitors go to 0, 1, 2, 0, 1: 13 replaces 10 on monitor 0 and 14
    // replaces 11 on monitor 1, while 12 stays on monitor 2.
    MonitorTurns turns(3);
    std::vector<int> targets;
    const int items[] = {10, 11, 12, 13, 14};
    for (int item : items) {
        targets.push_back(turns.NextTarget());
        turns.Placed(item);
    }
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ((std::vector<int>{turns.ItemOn(0), turns.ItemOn(1), turns.ItemOn(2)}), (std::vector<int>{13, 14, 12}));
    // Monitor 2 is next: the other two keep 13 and 14 while its new item is up.
    std::vector<int> others = turns.OthersOnScreen();
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<int>{13, 14}));

    // A frame of two keeps both off the other monitors until that monitor's next turn.
    turns.Placed(15, 16);
    others = turns.OthersOnScreen();
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<int>{14, 15, 16}));
    turns.Placed(17);
    turns.Placed(18);
    turns.Placed(19);
    others = turns.OthersOnScreen();
    std::sort(others.begin(), others.end());
    EXPECT_EQ(others, (std::vector<int>{18, 19}));

    MonitorTurns fresh(3);
    EXPECT_TRUE(fresh.OthersOnScreen().empty());
    // A count of 0 is taken as one monitor, which is always the next target and leaves no other
    // items to avoid.
    MonitorTurns one(0);
    EXPECT_EQ(one.monitors(), 1);
    one.Placed(4);
    EXPECT_EQ(one.NextTarget(), 0);
    EXPECT_TRUE(one.OthersOnScreen().empty());
}

// Plays `ticks` items over `monitors` monitors; returns every monitor's item after each tick.
std::vector<std::vector<int>> PlayOnMonitors(ItemOrder& order, int monitors, int ticks) {
    MonitorTurns turns(monitors);
    std::vector<std::vector<int>> screens;
    order.Start();
    for (int t = 0; t < ticks; ++t) {
        // The loaded item goes on the current target first, so ChooseNext avoids exactly what
        // stays up on the other monitors while the next item is shown.
        turns.Placed(order.itemCounter());
        std::vector<int> screen;
        for (int m = 0; m < monitors; ++m) screen.push_back(turns.ItemOn(m));
        screens.push_back(screen);
        const std::vector<int> others = turns.OthersOnScreen();
        order.ChooseNext(others);
    }
    return screens;
}

TEST(MonitorTurns, NoItemIsOnTwoMonitorsAtOnce) {
    struct Row { int monitors; int items; bool intro; };
    // Rows include tight cases: as many items as monitors, or an intro leaving 3 choosable items
    // for 3 monitors.
    const Row rows[] = {{2, 2, false}, {2, 3, true}, {3, 3, false}, {3, 4, false}, {3, 4, true},
                        {3, 6, false}, {4, 9, false}, {4, 5, true}, {2, 7, false}};
    for (const Row& r : rows) {
        for (int displayOrder : {show::kSequential, show::kRandom, show::kShuffle}) {
            for (uint64_t seed = 1; seed <= 15; ++seed) {
                SCOPED_TRACE(testing::Message() << r.monitors << " monitors, " << r.items << " items, intro "
                                                << r.intro << ", order " << displayOrder << ", seed " << seed);
                common::SeededRandom random(seed);
                ItemOrder order(r.items, displayOrder, r.intro, random);
                const auto screens = PlayOnMonitors(order, r.monitors, 8 * r.items);
                std::multiset<int> ever;
                for (size_t t = 0; t < screens.size(); ++t) {
                    std::set<int> distinct;
                    int shown = 0;
                    for (int item : screens[t]) {
                        // -1 is a monitor that has had no item yet, as in the first ticks before
                        // every monitor got a turn.
                        if (item < 0) continue;
                        ++shown;
                        distinct.insert(item);
                        ever.insert(item);
                    }
                    // The intro item is shown once at start; after it, every screen holds other items.
                    EXPECT_EQ(int(distinct.size()), shown) << "after tick " << t;
                }
                // Every item comes, and none is starved by the re-draws.
                for (int i = r.intro ? 1 : 0; i < r.items; ++i) EXPECT_GT(ever.count(i), 0u) << "item " << i;
            }
        }
    }
}

// Nine items over three monitors for 36 ticks, four cycles: the first cycle must hold all nine,
// and each item must come at least 3 times, not exactly 4, leaving room for the re-draw to move
// items across cycle boundaries.
TEST(MonitorTurns, RandomOrderStillShowsEachItemOncePerCycleWithRoomToSpare) {
    // With items enough the re-draw only reorders a bag: cycles keep every item once.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        common::SeededRandom random(seed);
        ItemOrder order(9, show::kRandom, false, random);
        MonitorTurns turns(3);
        order.Start();
        std::vector<int> shown;
        for (int t = 0; t < 36; ++t) {
            shown.push_back(order.itemCounter());
            turns.Placed(order.itemCounter());
            const std::vector<int> others = turns.OthersOnScreen();
            order.ChooseNext(others);
        }
        const std::set<int> first(shown.begin(), shown.begin() + 9);
        EXPECT_EQ(first.size(), 9u) << "seed " << seed;
        std::multiset<int> all(shown.begin(), shown.end());
        for (int i = 0; i < 9; ++i) EXPECT_GE(all.count(i), 3u) << "seed " << seed << " item " << i;
    }
}

TEST(MonitorTurns, RelaidMonitorsKeepTheirItemsAndAnEmptyOneHasTheNextTurn) {
    struct Row {
        const char* name;
        std::vector<int> carried;
        // carried[i] is the old monitor whose item new monitor i keeps, -1 for none, as in a
        // RelayPlan's `from`.
        std::vector<int> items;  // on each monitor afterwards
        int next;
        std::vector<int> others;  // sorted, besides the next target
    };
    // Before: monitors 0, 1, 2 show 13 (with 20 beside it), 14 and 12; monitor 2 is next.
    const Row rows[] = {
        {"the same three", {0, 1, 2}, {13, 14, 12}, 2, {13, 14, 20}},
        {"the middle one removed", {0, 2}, {13, 12}, 1, {13, 20}},
        {"the next one removed: the old order goes on", {0, 1}, {13, 14}, 0, {14}},
        {"a monitor added at the end", {0, 1, 2, -1}, {13, 14, 12, -1}, 3, {12, 13, 14, 20}},
        {"the primary resized: its picture is gone", {-1, 1, 2}, {-1, 14, 12}, 0, {12, 14}},
        {"the primary now the old second monitor", {1, 0, 2}, {14, 13, 12}, 2, {13, 14, 20}},
        {"down to one", {2}, {12}, 0, {}},
        {"down to one that lost its picture", {-1}, {-1}, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MonitorTurns turns(3);
        turns.Placed(10);
        turns.Placed(11);
        turns.Placed(12);
        turns.Placed(13, 20);
        turns.Placed(14);
        ASSERT_EQ(turns.NextTarget(), 2);
        // The turn stays with the monitor that had it where that one survives (old 2 becomes new
        // index 1), goes to a monitor left empty, or else goes on from the old order.
        turns.Relaid(r.carried);
        ASSERT_EQ(turns.monitors(), int(r.items.size()));
        std::vector<int> items;
        for (int m = 0; m < turns.monitors(); ++m) items.push_back(turns.ItemOn(m));
        EXPECT_EQ(items, r.items);
        EXPECT_EQ(turns.NextTarget(), r.next);
        std::vector<int> others = turns.OthersOnScreen();
        std::sort(others.begin(), others.end());
        EXPECT_EQ(others, r.others);
        // The turns go round the new count from there.
        const int next = turns.NextTarget();
        turns.Placed(30);
        // After one placement the turn moves to next + 1 modulo the new count, and the new item
        // sits on the monitor that had the turn.
        EXPECT_EQ(turns.NextTarget(), (next + 1) % turns.monitors());
        EXPECT_EQ(turns.ItemOn(next), 30);
    }
}

}  // namespace
