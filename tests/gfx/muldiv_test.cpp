#include "gfx/muldiv.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

struct MulDivCase {
    int a, b, c;
    int expected;
};

const MulDivCase kCases[] = {
    {0, 800, 256, 0},
    {1, 800, 256, 3},           // 3.125
    {3, 800, 256, 9},           // 9.375
    {2, 800, 256, 6},           // 6.25
    {5, 10, 4, 13},             // 12.5: halves go away from zero
    {-5, 10, 4, -13},
    {5, -10, 4, -13},
    {5, 10, -4, -13},
    {-5, -10, 4, 13},
    {7, 3, 2, 11},              // 10.5 -> 11
    {-7, 3, 2, -11},
    {255, -120, 255, -120},     // colour difference at the last band
    {128, 200, 255, 100},       // 100.39
    {1, 1, 0, -1},              // zero divisor
    {65536, 65536, 1, -1},      // result beyond 32 bits
    {65536, 65536, 2, -1},      // 2^31 still does not fit
    {65536, 65536, 3, 1431655765},
    {2147483647, 2, 2, 2147483647},  // the intermediate needs 64 bits
};

TEST(MulDiv, RoundsHalvesAwayFromZeroAndFlagsFailures) {
    for (const MulDivCase& c : kCases) {
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << " * " << c.b << " / " << c.c;
    }
}

}  // namespace
}  // namespace gfx
