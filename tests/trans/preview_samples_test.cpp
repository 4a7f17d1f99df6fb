#include "trans/preview_samples.h"

#include <gtest/gtest.h>

#include <set>

#include "trans/effect_preview.h"

namespace {

TEST(PreviewSamples, TwoOpaqueDistinctPicturesOfThePreviewSize) {
    const gfx::Bitmap32 first = trans::PreviewSample(0);
    const gfx::Bitmap32 second = trans::PreviewSample(1);
    int differing = 0;
    for (const gfx::Bitmap32* sample : {&first, &second}) {
        ASSERT_EQ(sample->width(), trans::kPreviewWidth);
        ASSERT_EQ(sample->height(), trans::kPreviewHeight);
        std::set<gfx::Pixel> colours;
        for (int y = 0; y < sample->height(); ++y) {
            for (int x = 0; x < sample->width(); ++x) {
                EXPECT_EQ(gfx::AlphaOf(sample->at(x, y)), 255) << x << "," << y;
                colours.insert(sample->at(x, y));
            }
        }
        // A picture, not a flat fill: every effect's movement shows on it.
        EXPECT_GT(colours.size(), 100u);
    }
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) differing += first.at(x, y) != second.at(x, y);
    // Any frame that mixes the two then differs from both nearly everywhere it mixes.
    EXPECT_GT(differing, first.width() * first.height() * 95 / 100);
    EXPECT_EQ(trans::PreviewSample(0), first);  // drawn the same every time
}

}  // namespace
