/*
 * Tests the pure rules behind the settings dialog: how stored stretch codes map to size and
 * position buttons and back, and how display order and seconds are read and clamped. It also
 * covers which order-memory box applies, and how exit conditions keep at least one condition on.
 */
#include "common/settings/choice_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace settings;

// Codes 0 and 1 select a size with no position, while 2 to 5 pair None or ResizeBig with Center or
// Random. Codes 6, 7, negative values and INT32_MIN select nothing.
TEST(ChoiceRules, StoredStretchSelectsButtons) {
    struct Row { int32_t code; std::optional<SizeChoice> size; std::optional<PositionChoice> pos; };
    const Row rows[] = {
        {0, SizeChoice::Resize, std::nullopt},
        {1, SizeChoice::Stretch, std::nullopt},
        {2, SizeChoice::None, PositionChoice::Center},
        {3, SizeChoice::None, PositionChoice::Random},
        {4, SizeChoice::ResizeBig, PositionChoice::Center},
        {5, SizeChoice::ResizeBig, PositionChoice::Random},
        {6, std::nullopt, std::nullopt},
        {7, std::nullopt, std::nullopt},
        {-1, std::nullopt, std::nullopt},
        {INT32_MIN, std::nullopt, std::nullopt},
    };
    for (const auto& r : rows) {
        StretchButtons b = ButtonsForStretch(r.code);
        EXPECT_EQ(b.size, r.size) << r.code;
        EXPECT_EQ(b.position, r.pos) << r.code;
    }
}

// Resize and Stretch disable the position group, so Random is ignored and they write 0 and 1. None
// and ResizeBig start from 2 and 4, and add 0 for Center or 1 for Random.
TEST(ChoiceRules, PositionCountsOnlyWhileItsGroupIsEnabled) {
    struct Row { SizeChoice size; PositionChoice pos; bool enabled; int32_t code; };
    const Row rows[] = {
        {SizeChoice::Resize, PositionChoice::Random, false, 0},
        {SizeChoice::Stretch, PositionChoice::Random, false, 1},
        {SizeChoice::None, PositionChoice::Center, true, 2},
        {SizeChoice::None, PositionChoice::Random, true, 3},
        {SizeChoice::ResizeBig, PositionChoice::Center, true, 4},
        {SizeChoice::ResizeBig, PositionChoice::Random, true, 5},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(PositionGroupEnabled(r.size), r.enabled) << int(r.size);
        EXPECT_EQ(StretchCode(r.size, r.pos), r.code) << int(r.size) << "/" << int(r.pos);
    }
}

// In this round trip, codes 0 and 1 show no position, so Center stands in; the rule above ignores
// the position for these sizes.
TEST(ChoiceRules, EveryValidCodeSurvivesShowAndWrite) {
    for (int32_t code = 0; code <= 5; ++code) {
        StretchButtons b = ButtonsForStretch(code);
        EXPECT_EQ(StretchCode(*b.size, b.position.value_or(PositionChoice::Center)), code);
    }
}

// Display order codes outside 0 to 2 fall back to Sequential, and seconds are clamped to the range
// 1 to 60.
TEST(ChoiceRules, OrderAndSeconds) {
    EXPECT_EQ(OrderForDisplayOrder(0), OrderChoice::Sequential);
    EXPECT_EQ(OrderForDisplayOrder(1), OrderChoice::Random);
    EXPECT_EQ(OrderForDisplayOrder(2), OrderChoice::Shuffle);
    EXPECT_EQ(OrderForDisplayOrder(3), OrderChoice::Sequential);
    EXPECT_EQ(OrderForDisplayOrder(-1), OrderChoice::Sequential);

    EXPECT_EQ(ClampSeconds(90), 60);
    EXPECT_EQ(ClampSeconds(60), 60);
    EXPECT_EQ(ClampSeconds(1), 1);
    EXPECT_EQ(ClampSeconds(0), 1);
    EXPECT_EQ(ClampSeconds(-5), 1);
}

// Sequential selects the first box, while Random and Shuffle select the second.
TEST(ChoiceRules, OrderMemoryBoxFollowsTheOrder) {
    struct Row { OrderChoice order; settings::OrderMemoryBoxes want; };
    for (const Row r : {Row{OrderChoice::Sequential, {true, false}}, Row{OrderChoice::Random, {false, true}},
                        Row{OrderChoice::Shuffle, {false, true}}})
        EXPECT_EQ(settings::OrderMemoryBoxesFor(r.order), r.want) << int(r.order);
}

// changed is the index just toggled. If that toggle left all four conditions off, that index is
// switched back on; otherwise the set comes back as given.
TEST(ChoiceRules, LastExitConditionStaysOn) {
    struct Row { ExitConditions in; size_t changed; ExitConditions out; };
    const Row rows[] = {
        {{false, false, false, false}, 3, {false, false, false, true}},
        {{false, false, false, false}, 0, {true, false, false, false}},
        {{true, false, false, false}, 2, {true, false, false, false}},
        {{false, true, true, false}, 0, {false, true, true, false}},
    };
    for (const auto& r : rows) EXPECT_EQ(KeepOneExitCondition(r.in, r.changed), r.out) << r.changed;
}

// A stored set with all four conditions off comes back with only the third one (index 2) on.
TEST(ChoiceRules, LoadedExitConditionsStayAsStored) {
    struct Row { ExitConditions in; ExitConditions out; };
    const Row rows[] = {
        {{false, false, false, true}, {false, false, false, true}},  // ESC only
        {{true, false, false, false}, {true, false, false, false}},
        {{true, true, true, true}, {true, true, true, true}},
        {{false, false, false, false}, {false, false, true, false}},
    };
    for (const auto& r : rows) EXPECT_EQ(KeepOneExitConditionAfterLoad(r.in), r.out);
}

// Leading spaces are skipped, and a number too large to fit clamps to 60 rather than failing.
// Empty or non-numeric text keeps the current value, which is itself clamped, so a current value
// of 90 gives 60.
TEST(ChoiceRules, TypedSecondsArePulledIntoRange) {
    struct Row { const char* text; int32_t current; int32_t out; };
    const Row rows[] = {
        {"12", 5, 12}, {"60", 5, 60}, {"61", 5, 60}, {"99", 5, 60}, {"0", 5, 1}, {"-3", 5, 1},
        {" 7", 5, 7}, {"99999999999999999999", 5, 60}, {"", 5, 5}, {"abc", 7, 7}, {"", 90, 60},
    };
    for (const auto& r : rows) EXPECT_EQ(SecondsFromText(r.text, r.current), r.out) << '"' << r.text << '"';
}

}  // namespace
