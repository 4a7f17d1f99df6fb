/*
 * Tests the effect catalogue: the name at each number from 1 to kEffectCount, lookup by name
 * ignoring case, and the conversion between a string of one-byte effect numbers and an
 * EffectChecks bit set. In that set, bit n - 1 stands for effect n.
 */
#include "common/effects/effect_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using effects::EffectChecks;
using effects::EffectName;
using effects::EffectNames;
using effects::EffectSetFromString;
using effects::EffectSetToString;
using effects::FindEffect;

TEST(EffectCatalogue, NamesSitAtTheirNumbers) {
    // Each row pairs an effect number with its expected name; 89 and 90 both read "Quarter Clock
    // To Up Left".
    const std::map<int, std::string_view> rows = {
        {1, "Slide From Up Left"},        {20, "Sliding Columns From Up & Bottom"},
        {22, "Blinds Slide Left"},         {23, "Unfold From Left"},
        {64, "Download From Up"},          {68, "Line Drop From Up"},
        {69, "Box Out"},                   {82, "Propeller Counter-Clockwise"},
        {89, "Quarter Clock To Up Left"},  {90, "Quarter Clock To Up Left"},
        {91, "Quarter Clock To Bottom Left"}, {102, "Sweep From Outside In"},
        {114, "Quattro Zoom In"},          {115, "Crossfade"},
        {120, "Fade Unfold From Bottom"},
    };
    for (const auto& [number, name] : rows) EXPECT_EQ(EffectName(number), name) << number;
    // Numbers outside the catalogue, such as 0, 121 and -1, give an empty name.
    EXPECT_EQ(EffectName(0), "");
    EXPECT_EQ(EffectName(121), "");
    EXPECT_EQ(EffectName(-1), "");
}

TEST(EffectCatalogue, OnlyEightyNineAndNinetyShareAName) {
    std::map<std::string_view, int> first;
    int duplicates = 0;
    for (int n = 1; n <= effects::kEffectCount; ++n) {
        // EffectNames is indexed from 0, so effect n sits at index n - 1.
        const auto name = EffectNames()[size_t(n - 1)];
        ASSERT_FALSE(name.empty()) << n;
        // emplace keeps the first number seen for a name and returns false for a repeat; the only
        // repeat allowed is 90 repeating 89.
        auto [it, fresh] = first.emplace(name, n);
        if (!fresh) {
            ++duplicates;
            EXPECT_EQ(it->second, 89);
            EXPECT_EQ(n, 90);
        }
    }
    EXPECT_EQ(duplicates, 1);
}

TEST(EffectCatalogue, FindsByNameIgnoringCase) {
    EXPECT_EQ(FindEffect("Crossfade"), 115);
    EXPECT_EQ(FindEffect("cROSSFADE"), 115);
    EXPECT_EQ(FindEffect("Sliding Columns From Up & Bottom"), 20);
    // A shared name resolves to the lower number, 89.
    EXPECT_EQ(FindEffect("Quarter Clock To Up Left"), 89);
    // The trailing space shows that matching ignores only case, not surrounding spaces.
    EXPECT_EQ(FindEffect("Crossfade "), std::nullopt);
    EXPECT_EQ(FindEffect(""), std::nullopt);
    EXPECT_EQ(FindEffect("Zoom"), std::nullopt);
}

TEST(EffectSetString, FirstFifthAndLastRoundTrip) {
    // The bytes are effect numbers, not text: 1, 5 and 120 map to bits 0, 4 and 119.
    const std::string set = {char(1), char(5), char(120)};
    const EffectChecks checks = EffectSetFromString(set);
    EXPECT_EQ(checks.count(), 3u);
    EXPECT_TRUE(checks[0]);
    EXPECT_TRUE(checks[4]);
    EXPECT_TRUE(checks[119]);
    EXPECT_EQ(EffectSetToString(checks), set);
}

TEST(EffectSetString, ToStringIsAscendingAndEmptyForNoChecks) {
    EXPECT_EQ(EffectSetToString(EffectChecks{}), "");
    // Duplicates collapse and the output is ascending: 120, 2, 2, 64 becomes 2, 64, 120.
    EXPECT_EQ(EffectSetToString(EffectSetFromString(std::string{char(120), char(2), char(2), char(64)})),
              (std::string{char(2), char(64), char(120)}));
    EffectChecks all;
    all.set();
    const std::string every = EffectSetToString(all);
    ASSERT_EQ(every.size(), 120u);
    // With every bit set, byte i holds effect number i + 1, running from 1 to 120.
    for (size_t i = 0; i < every.size(); ++i) EXPECT_EQ(static_cast<unsigned char>(every[i]), i + 1);
}

TEST(EffectSetString, CodesThatNameNoEffectAreSkipped) {
    // 0, and codes 121 and above, name no effect and are dropped; only 7 survives, as bit 6.
    const std::string damaged = {char(0), char(121), char(200), char(255), char(7)};
    const EffectChecks checks = EffectSetFromString(damaged);
    EXPECT_EQ(checks.count(), 1u);
    EXPECT_TRUE(checks[6]);
}

}  // namespace
