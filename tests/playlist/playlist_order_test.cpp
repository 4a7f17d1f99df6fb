/*
 * Checks the order in which a playlist's entries play: Start gives the first index, each Advance
 * the next, and an empty optional means the music stops. Sequential order wraps around only with
 * repeat. Shuffle builds a bag of all indices, swaps each position with a drawn one and hands the
 * indices out from the bag's end, and it shuffles a new bag for each pass only with repeat. A
 * scripted random source makes the shuffles exact, and its call count shows how many draws were
 * made.
 */
#include "common/playlist/playlist_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/show/scripted_random.h"

namespace playlist {
namespace {

// The entries a playlist plays: the start, then one entry per successful completion, until the
// music stops or `limit` entries have played.
std::vector<int> Played(PlaylistOrder& order, size_t limit) {
    std::vector<int> played;
    // The limit is what ends the repeating cases, since they never return an empty optional.
    for (std::optional<int> next = order.Start(); next; next = order.Advance()) {
        played.push_back(*next);
        if (played.size() == limit) break;
    }
    return played;
}

TEST(PlaylistOrder, SequentialPlaysInOrderAndRepeatsOnlyWithRepeat) {
    ScriptedRandom random({});
    struct Case {
        int count;
        bool repeat;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {5, true, {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1}},
        {5, false, {0, 1, 2, 3, 4}},
        {1, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {1, false, {0}},
        {0, true, {}},
        {0, false, {}},
    };
    for (const Case& c : cases) {
        PlaylistOrder order(c.count, {.shuffle = false, .repeat = c.repeat}, random);
        EXPECT_EQ(Played(order, 12), c.expected) << c.count << " repeat " << c.repeat;
    }
    // Sequential order never draws a random number, whatever the count or repeat setting, so the
    // empty script is never used.
    EXPECT_EQ(random.calls, 0);
}

TEST(PlaylistOrder, SequentialWithoutRepeatStaysStoppedAtTheEnd) {
    ScriptedRandom random({});
    PlaylistOrder order(5, {.shuffle = false, .repeat = false}, random);
    Played(order, 100);
    // After the last of five entries without repeat, CurrentMelody rests at 5, one past the last
    // index, and further Advance calls leave it there.
    EXPECT_EQ(order.CurrentMelody(), 5);
    EXPECT_EQ(order.Advance(), std::nullopt);
    EXPECT_EQ(order.CurrentMelody(), 5);
}

TEST(PlaylistOrder, ShuffleOfThreeWithoutRepeatPlaysEachOnceThenStops) {
    // Bag 0 1 2; swaps (0,2) (1,0) (2,1) give 1 0 2, emptied from its end: 2, 0, 1.
    ScriptedRandom random({2, 0, 1});
    PlaylistOrder order(3, {.shuffle = true, .repeat = false}, random);
    EXPECT_EQ(Played(order, 100), (std::vector<int>{2, 0, 1}));
    // Once a no-repeat shuffle has handed out its whole bag, it reports itself exhausted and
    // CurrentMelody reads -1 instead of the count.
    EXPECT_TRUE(order.ShuffleExhausted());
    EXPECT_EQ(order.CurrentMelody(), -1);
    // A second completion does not shuffle a new bag.
    EXPECT_EQ(order.Advance(), std::nullopt);
    EXPECT_EQ(order.Advance(), std::nullopt);
    // Three draws in all, one for each swap of the only bag.
    EXPECT_EQ(random.calls, 3);
    EXPECT_EQ(order.CurrentMelody(), -1);
}

TEST(PlaylistOrder, ShuffleWithRepeatShufflesANewBagForEachPass) {
    // First bag as above (2, 0, 1); the second: swaps (0,0) (1,0) (2,0) give 2 0 1: 1, 0, 2.
    ScriptedRandom random({2, 0, 1, 0, 0, 0});
    PlaylistOrder order(3, {.shuffle = true, .repeat = true}, random);
    const std::vector<int> played = Played(order, 6);
    // Six draws cover two bags of three entries. Entry 1 ends the first pass and opens the second,
    // so it plays twice in a row.
    EXPECT_EQ(played, (std::vector<int>{2, 0, 1, 1, 0, 2}));  // the last of a pass may open the next
    // With repeat on, the shuffle never counts as exhausted, because each emptied bag is replaced.
    EXPECT_FALSE(order.ShuffleExhausted());
    EXPECT_EQ(random.calls, 6);
}

TEST(PlaylistOrder, EverySeededShufflePassIsAPermutation) {
    // For 20 seeds, each of three passes of seven played entries sorts to 0 through 6, so no pass
    // repeats or skips an entry.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        common::SeededRandom random(seed);
        PlaylistOrder order(7, {.shuffle = true, .repeat = true}, random);
        const std::vector<int> played = Played(order, 21);
        ASSERT_EQ(played.size(), 21u);
        for (size_t pass = 0; pass < 3; ++pass) {
            std::vector<int> one(played.begin() + long(pass * 7), played.begin() + long(pass * 7 + 7));
            std::sort(one.begin(), one.end());
            EXPECT_EQ(one, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "seed " << seed << " pass " << pass;
        }
    }
}

TEST(PlaylistOrder, ShuffleOfOneEntryRepeatsItOnlyWithRepeat) {
    ScriptedRandom random({});
    PlaylistOrder once(1, {.shuffle = true, .repeat = false}, random);
    EXPECT_EQ(Played(once, 10), (std::vector<int>{0}));
    PlaylistOrder repeated(1, {.shuffle = true, .repeat = true}, random);
    EXPECT_EQ(Played(repeated, 4), (std::vector<int>{0, 0, 0, 0}));
    // An empty list gives no start, even with shuffle and repeat on.
    PlaylistOrder empty(0, {.shuffle = true, .repeat = true}, random);
    EXPECT_EQ(empty.Start(), std::nullopt);
}

TEST(OneRandomItem, CutsAnOwnListOfFourToTheChosenEntry) {
    ScriptedRandom random({2});
    std::vector<std::string> own = {"a.wav", "b.wav", "c.wav", "d.wav"};
    // CutToOneRandom draws one index, 2 here, and keeps only that entry.
    CutToOneRandom(own, true, random);
    EXPECT_EQ(own, (std::vector<std::string>{"c.wav"}));
    // The one entry plays over and over with repeat.
    PlaylistOrder order(int(own.size()), {.shuffle = false, .repeat = true}, random);
    EXPECT_EQ(Played(order, 3), (std::vector<int>{0, 0, 0}));
}

TEST(OneRandomItem, LeavesSingleAndUnchosenListsAlone) {
    ScriptedRandom random({1});
    std::vector<int> single = {42};
    CutToOneRandom(single, true, random);
    EXPECT_EQ(single, (std::vector<int>{42}));
    std::vector<int> off = {1, 2, 3};
    CutToOneRandom(off, false, random);
    EXPECT_EQ(off, (std::vector<int>{1, 2, 3}));
    // A list of one entry, or a cut that was not chosen, leaves the list as it is and draws
    // nothing.
    EXPECT_EQ(random.calls, 0);

    std::vector<int> chosenFirst = {7, 8};
    ScriptedRandom zero({0});
    // A draw of 0 keeps the first entry, so the smallest drawn index works too.
    CutToOneRandom(chosenFirst, true, zero);
    EXPECT_EQ(chosenFirst, (std::vector<int>{7}));
}

}  // namespace
}  // namespace playlist
