// Frames of one item or of a pair, drawn from the order: which items come and in which order
// stays the order's; pairing only groups them.

#include "show/frame_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/random.h"

namespace show {
namespace {

// Items by kind: 'P' a portrait that pairs with any other 'P', anything else stands alone.
struct Kinds {
    std::string kinds;
    bool MayLead(int i) const { return kinds[size_t(i)] == 'P'; }
    bool Pairs(int a, int b) const { return MayLead(a) && MayLead(b); }
};

std::vector<FrameUnit> PlayUnits(ItemOrder& order, const Kinds& k, int frames, bool pairsOn = true) {
    FrameUnits units(order, pairsOn ? std::function<bool(int)>([&](int i) { return k.MayLead(i); }) : nullptr,
                     [&](int a, int b) { return k.Pairs(a, b); });
    order.Start();
    std::vector<FrameUnit> out;
    for (int f = 0; f < frames; ++f) {
        const FrameUnit u = units.Next();
        EXPECT_EQ(units.Next(), u) << "planned once";
        out.push_back(u);
        units.Shown();
        // The order remembered between runs has every item of the frame as shown.
        const std::vector<int>& recent = order.Remembered().recent;
        EXPECT_EQ(recent.back(), u.paired() ? u.second : u.first) << f;
        if (u.paired()) {
            EXPECT_EQ(recent[recent.size() - 2], u.first) << f;
        }
    }
    return out;
}

std::vector<int> Flatten(const std::vector<FrameUnit>& units) {
    std::vector<int> items;
    for (const FrameUnit& u : units) {
        items.push_back(u.first);
        if (u.paired()) items.push_back(u.second);
    }
    return items;
}

TEST(FrameUnits, SequentialPairsNeighbouringPortraits) {
    common::SeededRandom random(3);
    ItemOrder order(6, kSequential, false, random);
    const std::vector<FrameUnit> units = PlayUnits(order, {"PPLPPP"}, 7);
    // 1 and 2 do not pair: 1 stands alone and 2, already drawn, comes next without a second draw.
    const std::vector<FrameUnit> want{{0, 1}, {2, -1}, {3, 4}, {5, 0}, {1, -1}, {2, -1}, {3, 4}};
    EXPECT_EQ(units, want);
}

TEST(FrameUnits, PairingKeepsTheOrdersItemsAndSequence) {
    struct Case {
        int displayOrder;
        std::string kinds;
    };
    const Case cases[] = {{kSequential, "PPPPP"}, {kRandom, "PPPPPPP"}, {kRandom, "PLPPLPPL"}, {kShuffle, "PPLPP"},
                          {kShuffle, "LLLL"},     {kRandom, "PL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.displayOrder << " " << c.kinds);
        const int n = int(c.kinds.size());
        common::SeededRandom plainRandom(11), pairedRandom(11);
        ItemOrder plain(n, c.displayOrder, false, plainRandom);
        ItemOrder paired(n, c.displayOrder, false, pairedRandom);
        const std::vector<int> alone = Flatten(PlayUnits(plain, {c.kinds}, 4 * n, false));
        const std::vector<FrameUnit> units = PlayUnits(paired, {c.kinds}, 2 * n);
        const std::vector<int> grouped = Flatten(units);
        ASSERT_LE(grouped.size(), alone.size());
        EXPECT_EQ(grouped, std::vector<int>(alone.begin(), alone.begin() + long(grouped.size())));
        for (const FrameUnit& u : units) {
            if (u.paired()) {
                EXPECT_TRUE(Kinds{c.kinds}.Pairs(u.first, u.second));
            }
        }
        // Random order: each cycle of n items still holds every item once.
        if (c.displayOrder == kRandom) {
            for (size_t start = 0; start + size_t(n) <= grouped.size(); start += size_t(n)) {
                std::vector<int> cycle(grouped.begin() + long(start), grouped.begin() + long(start) + n);
                std::sort(cycle.begin(), cycle.end());
                for (int i = 0; i < n; ++i) EXPECT_EQ(cycle[size_t(i)], i) << "cycle at " << start;
            }
        }
    }
}

TEST(FrameUnits, AStepBackPlansFromTheCounter) {
    common::SeededRandom random(5);
    ItemOrder order(5, kSequential, false, random);
    const Kinds k{"PLPPP"};
    FrameUnits units(order, [&](int i) { return k.MayLead(i); }, [&](int a, int b) { return k.Pairs(a, b); });
    order.Start();
    EXPECT_EQ(units.Next(), (FrameUnit{0, -1}));  // 1 drawn ahead: a landscape
    units.Shown();
    EXPECT_EQ(units.Next(), (FrameUnit{1, -1}));
    units.Shown();
    EXPECT_EQ(units.Next(), (FrameUnit{2, 3}));
    // Back while 1 is on screen (2 and 3 planned, so the order stands past them): the item
    // before it; and from a pair, the item before the pair.
    units.Back();
    EXPECT_EQ(units.Next(), (FrameUnit{0, -1}));
    units.Shown();
    EXPECT_EQ(units.Next(), (FrameUnit{1, -1}));
    units.Shown();
    EXPECT_EQ(units.Next(), (FrameUnit{2, 3}));
    units.Shown();
    units.Back();
    EXPECT_EQ(units.Next(), (FrameUnit{1, -1}));
}

}  // namespace
}  // namespace show
