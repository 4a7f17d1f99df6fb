#include "trans/step_count.h"

#include <gtest/gtest.h>

namespace {

TEST(StepCountFor, WindowWidthAndSpeed) {
    struct Row { int width, speed, want; };
    const Row rows[] = {
        {1280, 4, 320},
        {1366, 3, 452},  // 455 rounded down to a multiple of 4
        {800, 3, 400},   {1024, 3, 400},  // speed 3 is 400 in both tables
        {800, 1, 800},   {800, 10, 4},    {1024, 1, 1024}, {1024, 5, 128},
        {801, 1, 800},   {1023, 1, 1020},
        {3840, 4, 960},
        // Outside what the trackbar gives: speed clamped to 1..10, never fewer than 4 steps.
        {1280, 0, 1280}, {1280, 11, 128}, {30, 10, 4}, {0, 4, 4},
    };
    for (const auto& r : rows) EXPECT_EQ(trans::StepCountFor(r.width, r.speed), r.want) << r.width << " @ " << r.speed;
}

}  // namespace
