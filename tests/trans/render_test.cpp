/*
 * Checks the screens that RenderEffectFrames builds, pixel by pixel. A slide from the left is
 * compared with where the new picture should have advanced on each frame. An old picture of
 * another size is shown fitted to the new size, with black where it does not reach. Both tests use
 * Pattern pictures and the default scripted random source, so a pixel taken from the wrong place
 * or picture shows.
 */
#include "trans/render.h"

#include <gtest/gtest.h>

#include "trans_test_support.h"

namespace {

TEST(RenderEffectFrames, KeepsTheScreenAfterEveryFrame) {
    const auto oldPicture = trans_test::Pattern(40, 30, 2);
    const auto newPicture = trans_test::Pattern(40, 30, 1);
    trans_test::ScriptedRandom random;
    const auto out = trans::RenderEffectFrames(oldPicture, newPicture, 5, 4, random);  // slide from the left

    ASSERT_EQ(out.frames.size(), 4u);
    for (size_t k = 1; k <= 4; ++k) {
        // Forty columns over four steps advance the edge 10 per frame: at k = 2 the edge is 20, so
        // screen column 5 shows new column 25.
        const int edge = int(10 * k);  // the new picture's right part [40 - edge, 40) shows at [0, edge)
        const auto& frame = out.frames[k - 1];
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const auto want = x < edge ? newPicture.at(x + 40 - edge, y) : oldPicture.at(x, y);
                ASSERT_EQ(frame.at(x, y), want) << "frame " << k << " at " << x << "," << y;
            }
        }
    }
    EXPECT_EQ(out.finished, newPicture);
}

TEST(RenderEffectFrames, FitsTheOldPictureToTheNewSize) {
    const auto oldPicture = trans_test::Pattern(10, 50, 2);
    const auto newPicture = trans_test::Pattern(40, 30, 1);
    trans_test::ScriptedRandom random;
    const auto out = trans::RenderEffectFrames(oldPicture, newPicture, 24, 4, random);  // wipe from the right
    ASSERT_EQ(out.frames.size(), 5u);
    const auto& first = out.frames[0];
    ASSERT_EQ(first.width(), 40);
    ASSERT_EQ(first.height(), 30);
    EXPECT_EQ(first.at(35, 3), newPicture.at(35, 3));   // revealed
    // The old picture is 10 x 50: at row 29 its column 5 is kept as it is, and its rows from 30 on
    // fall outside the new height.
    EXPECT_EQ(first.at(5, 29), oldPicture.at(5, 29));   // the old picture's top-left part
    EXPECT_EQ(first.at(12, 3), gfx::kOpaqueBlack);      // beyond its width
    EXPECT_EQ(out.finished, newPicture);
}

}  // namespace
