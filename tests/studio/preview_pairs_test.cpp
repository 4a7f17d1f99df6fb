#include "tools/studio/server/preview_pairs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A show written as letters: P a portrait picture, L a landscape one, M a masked portrait, G a
// GIF of portrait shape; a digit after a P is its day (pairs on one day only).
std::vector<show::PairCandidate> Show(const std::string& text) {
    std::vector<show::PairCandidate> out;
    for (const char c : text) {
        if (c >= '1' && c <= '9') {
            out.back().day = uint32_t(c - '0');
            continue;
        }
        show::PairCandidate p;
        p.stillPicture = c != 'G';
        p.hasMask = c == 'M';
        p.width = c == 'L' ? 60 : 40;
        p.height = c == 'L' ? 40 : 60;
        out.push_back(p);
    }
    return out;
}

// Each item's partner as the show's first pass in show order makes them: a frame takes the next
// item when the two pair, and what came before decides where frames start.
TEST(PreviewPairs, PartnersFollowTheShowsOwnPairing) {
    struct Case {
        const char* show;
        bool intro, sameDay;
        std::vector<int> partners;
    };
    const Case cases[] = {
        {"PPPP", false, false, {1, 0, 3, 2}},
        {"PPP", false, false, {1, 0, -1}},                // the odd one out shows alone
        {"LPPP", false, false, {-1, 2, 1, -1}},           // a landscape item starts the pairing afresh
        {"PLPP", false, false, {-1, -1, 3, 2}},
        {"PMPP", false, false, {-1, -1, 3, 2}},           // a masked picture never pairs
        {"PGP", false, false, {-1, -1, -1}},              // nor does an animation
        {"PPPP", true, false, {-1, 2, 1, -1}},            // nor the intro item
        {"P1P2P2P3", false, true, {-1, 2, 1, -1}},        // one day only
        {"P1P1P1P2P2", false, true, {1, 0, -1, 4, 3}},
        {"PP", false, false, {1, 0}},
    };
    const show::FrameChoices on{.portraitPairs = true};
    for (const Case& c : cases) {
        const std::vector<show::PairCandidate> items = Show(c.show);
        show::FrameChoices choices = on;
        choices.pairsSameDayOnly = c.sameDay;
        std::vector<int> partners;
        for (int i = 0; i < int(items.size()); ++i)
            partners.push_back(studio::PairPartner(i, int(items.size()), c.intro, 1920, 1080, choices, [&](int k) { return items[size_t(k)]; }));
        EXPECT_EQ(partners, c.partners) << c.show << (c.intro ? " with an intro" : "") << (c.sameDay ? " on one day" : "");
    }
    // No pairs on a portrait screen, or when the show does not ask for them.
    const std::vector<show::PairCandidate> two = Show("PP");
    const auto candidate = [&](int k) { return two[size_t(k)]; };
    EXPECT_EQ(studio::PairPartner(0, 2, false, 1080, 1920, on, candidate), -1);
    EXPECT_EQ(studio::PairPartner(0, 2, false, 1920, 1080, show::FrameChoices{}, candidate), -1);
}

}  // namespace
