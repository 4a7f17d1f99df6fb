/*
 * Checks when PageLiveness::ShouldEnd turns true. It never turns true before a first page has
 * reported. Once the last page has gone, by a goodbye or by staying silent past kSilence, it turns
 * true exactly kGrace later, unless a page reports again in the meantime. A goodbye from a page
 * never seen changes nothing.
 */
#include "tools/studio/server/page_liveness.h"

#include <gtest/gtest.h>

namespace {

using studio::PageLiveness;
using namespace std::chrono_literals;

// A default-constructed time point; every test counts only in offsets from it.
const PageLiveness::Clock::time_point t0{};

TEST(PageLiveness, WaitsForTheFirstPageForEver) {
    PageLiveness pages;
    EXPECT_FALSE(pages.ShouldEnd(t0 + 24h));
}

TEST(PageLiveness, EndsAShortWhileAfterTheLastPageSaidGoodbye) {
    PageLiveness pages;
    pages.Alive("a", t0);
    pages.Alive("b", t0 + 1s);
    pages.Bye("a", t0 + 2s);
    EXPECT_FALSE(pages.ShouldEnd(t0 + 8s));  // b is still there
    pages.Alive("b", t0 + 8s);
    pages.Bye("b", t0 + 9s);
    // The boundary is exact: one millisecond short of kGrace after the last goodbye is still
    // false.
    EXPECT_FALSE(pages.ShouldEnd(t0 + 9s + PageLiveness::kGrace - 1ms));
    EXPECT_TRUE(pages.ShouldEnd(t0 + 9s + PageLiveness::kGrace));
}

TEST(PageLiveness, AReloadComesBackWithinTheGrace) {
    PageLiveness pages;
    pages.Alive("old", t0);
    pages.Bye("old", t0 + 1s);
    pages.Alive("new", t0 + 2s);
    // The new page reported within the grace, so the wait is called off, and the page that said
    // goodbye no longer counts.
    EXPECT_FALSE(pages.ShouldEnd(t0 + 6s));
    EXPECT_EQ(pages.Pages(t0 + 6s), 1u);
}

// A tab that is killed sends no goodbye: its silence ends it.
TEST(PageLiveness, ASilentPageCountsAsGone) {
    PageLiveness pages;
    pages.Alive("a", t0);
    EXPECT_FALSE(pages.ShouldEnd(t0 + PageLiveness::kSilence));
    // Silence runs from the last Alive: just past kSilence the page drops from the count, and the
    // grace starts from that moment.
    EXPECT_EQ(pages.Pages(t0 + PageLiveness::kSilence + 1ms), 0u);
    EXPECT_FALSE(pages.ShouldEnd(t0 + PageLiveness::kSilence + PageLiveness::kGrace - 1ms));
    EXPECT_TRUE(pages.ShouldEnd(t0 + PageLiveness::kSilence + PageLiveness::kGrace));
}

TEST(PageLiveness, AGoodbyeFromAPageNeverSeenChangesNothing) {
    PageLiveness pages;
    pages.Bye("stranger", t0);
    EXPECT_FALSE(pages.ShouldEnd(t0 + 1h));
    pages.Alive("a", t0 + 1h);
    pages.Bye("stranger", t0 + 1h);
    EXPECT_FALSE(pages.ShouldEnd(t0 + 1h + 5s));
}

}  // namespace
