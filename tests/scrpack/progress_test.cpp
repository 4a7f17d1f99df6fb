/*
 * Checks scrpack's progress line: the text Format builds from bytes, item counts, seconds left and
 * a bar flag, and that a ProgressLine writing to a file prints nothing when the work ends within
 * its first second.
 */
#include "tools/scrpack/common/progress.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgressLine, ShowsItemsMegabytesAndTimeLeft) {
    struct Row {
        uint64_t done, total, doneCount, totalCount;
        double left;
        bool bar;
        const char* text;
    };
    const uint64_t mb = 1 << 20;
    // Row one: 12 of 48 MB is 25%, six of the bar's 24 cells; 3725 seconds reads 1:02:05. A zero
    // item total drops the item count, and a negative time drops the time left.
    const Row rows[] = {
        {12 * mb, 48 * mb, 3, 12, 42, true,
         "scrpack: preparing [######------------------] 3/12 items  12.0/48.0 MB (25%)  0:42 left"},
        {48 * mb, 48 * mb, 12, 12, 0, false, "scrpack: preparing 12/12 items  48.0/48.0 MB (100%)  0:00 left"},
        {0, 5 * mb, 0, 0, -1, false, "scrpack: preparing 0.0/5.0 MB (0%)"},
        {mb, 2 * mb, 1, 2, 3725, false, "scrpack: preparing 1/2 items  1.0/2.0 MB (50%)  1:02:05 left"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(scrpack::ProgressLine::Format("preparing", r.done, r.total, r.doneCount, r.totalCount, r.left, r.bar), r.text);
    }
}

TEST(ProgressLine, APipeGetsPlainLinesAndNothingForQuickWork) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        scrpack::ProgressLine line("writing", 100, 0, out);
        line.Update(50);  // within the first second: nothing shows
    }
    EXPECT_EQ(std::ftell(out), 0);
    std::fclose(out);
}

}  // namespace
