/*
 * Tests how a show's place in its item order is written to a settings store and resumed by a later
 * run. WriteOrderResume stores the order kind, a fingerprint of the package's items, the remaining
 * bag and the recent items; ReadOrderResume returns an OrderResume only when every stored value is
 * present, well formed and matches the current fingerprint, item count and order. The saver calls
 * ItemOrder::Resume before Start and writes Remembered after each ChooseNext. RemembersOrder
 * decides which runs use this memory at all.
 */
#include "show/order_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/settings/memory_store.h"
#include "show/item_order.h"

namespace {

using settings::MemorySettingsStore;
using settings::StoredValue;
using show::ItemOrder;
using show::OrderResume;

// Items differ only by Offset; all share size and extension, and a caption or a swap of two items
// changes the fingerprint.
std::vector<package::TSCItemInfo> Items(int count) {
    std::vector<package::TSCItemInfo> items{size_t(count)};
    for (int i = 0; i < count; ++i) {
        items[size_t(i)].Offset = 1000 * i;
        items[size_t(i)].Size = 900;
        items[size_t(i)].Ext = ".jpg";
    }
    return items;
}

// One run of a show as the saver plays it: it starts (resuming when the store holds a place for
// it), loads `ticks` items, and writes where it stands after each one. Returns the items loaded.
std::vector<int> PlayRun(MemorySettingsStore& store, int count, int displayOrder, bool intro, int ticks, uint64_t seed) {
    // Every run has its own seed, so anything carried between runs comes from the store, not from
    // drawing the same random numbers again.
    common::SeededRandom random(seed);
    ItemOrder order(count, displayOrder, intro, random);
    const std::string fingerprint = show::ItemsFingerprint(Items(count));
    if (auto resume = show::ReadOrderResume(store, fingerprint, count, displayOrder)) order.Resume(*resume);
    order.Start();
    std::vector<int> shown;
    for (int t = 0; t < ticks; ++t) {
        shown.push_back(order.itemCounter());
        order.ChooseNext();
        // The place is written after every choice, so a run that stops after any tick resumes just
        // after the item it last chose.
        show::WriteOrderResume(store, fingerprint, displayOrder, order.Remembered());
    }
    return shown;
}

TEST(OrderMemory, EveryItemComesOnceBeforeAnyReturnsAcrossRuns) {
    struct Row { int order; int count; bool intro; int firstRun; };
    // First runs end inside a cycle, one short of its end, at its end, and past it into a second
    // cycle.
    const Row rows[] = {
        {show::kRandom, 7, false, 3}, {show::kRandom, 7, false, 6}, {show::kRandom, 7, false, 7},
        {show::kRandom, 5, true, 2},  {show::kShuffle, 6, false, 4}, {show::kShuffle, 6, true, 3},
        {show::kRandom, 9, false, 12},  // the first run already started a second cycle
    };
    for (const Row& r : rows) {
        for (uint64_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "order " << r.order << " count " << r.count << " intro " << r.intro
                                            << " first run " << r.firstRun << " seed " << seed);
            MemorySettingsStore store;
            const std::vector<int> first = PlayRun(store, r.count, r.order, r.intro, r.firstRun, seed);
            const std::vector<int> second = PlayRun(store, r.count, r.order, r.intro, 2 * r.count, seed + 100);
            if (r.intro) {
                EXPECT_EQ(first.front(), 0);
                EXPECT_EQ(second.front(), 0);  // the intro still opens every run, and only it
                EXPECT_EQ(std::count(second.begin(), second.end(), 0), 1);
            }
            // The items of both runs, intro left out, in the order they came.
            std::vector<int> all;
            // The intro opens each run, so it is left out before the cycles are checked.
            for (int i : first) if (!(r.intro && i == 0)) all.push_back(i);
            for (int i : second) if (!(r.intro && i == 0)) all.push_back(i);
            // E.g. five items with an intro give cycles of 4.
            const int cycle = r.intro ? r.count - 1 : r.count;
            for (size_t start = 0; start + size_t(cycle) <= all.size(); start += size_t(cycle)) {
                const std::set<int> seen(all.begin() + long(start), all.begin() + long(start) + cycle);
                EXPECT_EQ(seen.size(), size_t(cycle)) << "cycle from " << start;
            }
            // No item repeats back to back, not even where the second run takes over from the
            // first.
            for (size_t i = 1; i < all.size(); ++i) EXPECT_NE(all[i], all[i - 1]) << "at " << i;
        }
    }
}

TEST(OrderMemory, ShuffleGoesOnWithTheSamePermutation) {
    MemorySettingsStore store;
    // Seven ticks over a five-item permutation end at position 7 mod 5 = 2, where the second run,
    // with another seed, must carry on.
    const std::vector<int> first = PlayRun(store, 5, show::kShuffle, false, 7, 3);
    const std::vector<int> second = PlayRun(store, 5, show::kShuffle, false, 5, 99);
    for (size_t i = 0; i < second.size(); ++i) EXPECT_EQ(second[i], first[(7 + i) % 5]) << i;
}

TEST(OrderMemory, SequentialResumesAfterTheLastItemShown) {
    struct Row { bool intro; int firstRun; std::vector<int> want; };
    const Row rows[] = {
        {false, 4, {4, 0, 1}},     // 0..3 shown: on at 4
        {false, 5, {0, 1, 2}},     // 0..4 shown: round to 0
        {true, 3, {0, 3, 4, 1}},   // intro, 1, 2 shown: intro again, then on at 3
        {true, 5, {0, 1, 2}},      // intro, 1..4 shown: the intro is never chosen, so 1
    };
    for (const Row& r : rows) {
        MemorySettingsStore store;
        // The first run only writes the place; the second run, read back, is the one checked.
        PlayRun(store, 5, show::kSequential, r.intro, r.firstRun, 1);
        EXPECT_EQ(PlayRun(store, 5, show::kSequential, r.intro, int(r.want.size()), 2), r.want)
            << "intro " << r.intro << " first run " << r.firstRun;
    }
}

// A caption, two items swapped, a different count or another display order each make the stored
// place unusable, so the show draws a fresh bag.
TEST(OrderMemory, AChangedPackageOrOrderStartsANewBag) {
    MemorySettingsStore store;
    PlayRun(store, 6, show::kRandom, false, 3, 5);
    const std::string fingerprint = show::ItemsFingerprint(Items(6));
    ASSERT_TRUE(show::ReadOrderResume(store, fingerprint, 6, show::kRandom));
    std::vector<package::TSCItemInfo> captioned = Items(6);
    captioned[4].Caption = "Harbour";
    std::vector<package::TSCItemInfo> swapped = Items(6);
    std::swap(swapped[1], swapped[2]);
    EXPECT_FALSE(show::ReadOrderResume(store, show::ItemsFingerprint(captioned), 6, show::kRandom));
    EXPECT_FALSE(show::ReadOrderResume(store, show::ItemsFingerprint(swapped), 6, show::kRandom));
    EXPECT_FALSE(show::ReadOrderResume(store, show::ItemsFingerprint(Items(7)), 7, show::kRandom));
    EXPECT_FALSE(show::ReadOrderResume(store, fingerprint, 6, show::kShuffle));
    EXPECT_FALSE(show::ReadOrderResume(store, fingerprint, 6, show::kSequential));
}

TEST(OrderMemory, DamagedValuesStartANewBag) {
    const int count = 5;
    const std::string fingerprint = show::ItemsFingerprint(Items(count));
    // Each row writes a good place, then, unless `name` is empty, overwrites one stored value;
    // `usable` says whether ReadOrderResume still accepts it.
    struct Row { const char* what; int order; std::string_view name; StoredValue value; bool usable; };
    const Row rows[] = {
        {"as written", show::kRandom, "", {}, true},
        {"empty bag: the cycle is over", show::kRandom, show::kOrderBagValue, StoredValue::String(""), true},
        {"no recent items", show::kRandom, show::kOrderRecentValue, StoredValue::String(""), true},
        {"not a number", show::kRandom, show::kOrderBagValue, StoredValue::String("1,x"), false},
        {"empty entry", show::kRandom, show::kOrderBagValue, StoredValue::String("1,,2"), false},
        {"trailing comma", show::kRandom, show::kOrderBagValue, StoredValue::String("1,2,"), false},
        {"negative", show::kRandom, show::kOrderBagValue, StoredValue::String("-1"), false},
        {"sign", show::kRandom, show::kOrderBagValue, StoredValue::String("+1"), false},
        {"space", show::kRandom, show::kOrderBagValue, StoredValue::String("1, 2"), false},
        {"out of range", show::kRandom, show::kOrderBagValue, StoredValue::String("2,5"), false},
        {"huge", show::kRandom, show::kOrderBagValue, StoredValue::String("99999999999999999999"), false},
        {"an item twice", show::kRandom, show::kOrderBagValue, StoredValue::String("3,1,3"), false},
        {"recent out of range", show::kRandom, show::kOrderRecentValue, StoredValue::String("7"), false},
        {"recent too long", show::kRandom, show::kOrderRecentValue,
         StoredValue::String("0,1,2,3,4,0,1,2,3,4,0,1,2,3,4,0,1"), false},
        {"bag as an integer", show::kRandom, show::kOrderBagValue, StoredValue::Integer(3), false},
        {"kind as a string", show::kRandom, show::kOrderKindValue, StoredValue::String("1"), false},
        {"items as an integer", show::kRandom, show::kOrderItemsValue, StoredValue::Integer(5), false},
        {"shuffle: not every item", show::kShuffle, show::kOrderBagValue, StoredValue::String("0,1,2,3"), false},
        {"shuffle: a permutation", show::kShuffle, show::kOrderBagValue, StoredValue::String("4,2,0,1,3"), true},
        {"sequential with a bag", show::kSequential, show::kOrderBagValue, StoredValue::String("1"), false},
    };
    for (const Row& r : rows) {
        MemorySettingsStore store;
        OrderResume resume;
        // A shuffle's bag is the whole permutation; a random bag holds the items left in the
        // cycle; a sequential order writes none.
        if (r.order == show::kShuffle) resume.bag = {0, 1, 2, 3, 4};
        else if (r.order == show::kRandom) resume.bag = {4, 1};
        resume.recent = {2, 0};
        show::WriteOrderResume(store, fingerprint, r.order, resume);
        if (!r.name.empty()) store.Put(r.name, r.value);
        EXPECT_EQ(show::ReadOrderResume(store, fingerprint, count, r.order).has_value(), r.usable) << r.what;
    }
    // Removing any one of the four values also makes the place unusable.
    for (std::string_view missing : {show::kOrderItemsValue, show::kOrderKindValue, show::kOrderBagValue,
                                     show::kOrderRecentValue}) {
        MemorySettingsStore store;
        show::WriteOrderResume(store, fingerprint, show::kRandom, OrderResume{{4, 1}, {2}});
        store.Delete(missing);
        EXPECT_FALSE(show::ReadOrderResume(store, fingerprint, count, show::kRandom)) << missing;
    }
}

TEST(OrderMemory, WrittenPlaceReadsBackAndKeepsTheNewestRecentItems) {
    MemorySettingsStore store;
    const std::string fingerprint = show::ItemsFingerprint(Items(20));
    OrderResume resume{{5, 9, 2}, {}};
    // Nineteen recent items are written; only the newest kRecentKept read back, so LastShown is
    // 18, the last one written.
    for (int i = 0; i < 19; ++i) resume.recent.push_back(i);
    show::WriteOrderResume(store, fingerprint, show::kRandom, resume);
    EXPECT_EQ(store.Read(show::kOrderBagValue), StoredValue::String("5,9,2"));
    const auto back = show::ReadOrderResume(store, fingerprint, 20, show::kRandom);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bag, resume.bag);
    EXPECT_EQ(back->recent.size(), show::kRecentKept);
    EXPECT_EQ(back->LastShown(), 18);
}

// In these rows random and shuffle remember unless the run starts afresh; sequential remembers
// only with both startAfresh and resumeSequential set; a stand-alone show and the unknown order 7
// never remember.
TEST(OrderMemory, WhichRunsRemember) {
    struct Row { int order; bool startAfresh; bool resumeSequential; bool standalone; bool want; };
    const Row rows[] = {
        {show::kRandom, false, false, false, true},     {show::kShuffle, false, false, false, true},
        {show::kRandom, true, false, false, false},     {show::kShuffle, true, true, false, false},
        {show::kSequential, false, false, false, false}, {show::kSequential, true, true, false, true},
        {show::kRandom, false, false, true, false},     {show::kSequential, false, true, true, false},
        {7, false, true, false, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(show::RemembersOrder(r.order, r.startAfresh, r.resumeSequential, r.standalone), r.want)
            << r.order << r.startAfresh << r.resumeSequential << r.standalone;
}

}  // namespace
