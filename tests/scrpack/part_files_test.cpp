// Part files carry their writer's process id; a sweep removes only those of the same output whose
// writer is gone.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/file_bytes.h"
#include "tests/support/signalled_run.h"
#include "tests/support/temp_dir.h"
#include "tools/scrpack/common/part_files.h"

namespace {

// A writer id is accepted only when the name is the target followed by ".part-", a decimal id and
// a further "-". A missing second dash, a sign, a letter, an empty id, another or longer target
// name, the bare output or an empty target all give no writer.
TEST(PartFiles, TheWriterIsReadFromTheNameOfItsOwnOutputOnly) {
    struct Case {
        const char* name;
        const char* target;
        std::optional<uint64_t> writer;
    };
    const Case cases[] = {
        {"Show.scr.part-4711-83625", "Show.scr", 4711},
        {"Show.scr.part-4711-work", "Show.scr", 4711},
        {"Show.scr.part-4711-saver.part-4711-12", "Show.scr", 4711},  // a part of the installer's saver
        {"Show.scr.part-123456", "Show.scr", std::nullopt},           // the random names of older versions
        {"Show.scr.part--5-1", "Show.scr", std::nullopt},
        {"Show.scr.part-x5-1", "Show.scr", std::nullopt},
        {"Show.scr.part-", "Show.scr", std::nullopt},
        {"Other.scr.part-4711-1", "Show.scr", std::nullopt},
        {"Show.scrx.part-4711-1", "Show.scr", std::nullopt},
        {"Show.scr", "Show.scr", std::nullopt},
        {"Show.scr.part-4711-1", "", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(scrpack::PartWriter(c.name, c.target), c.writer) << c.name << " of " << c.target;

    // The part goes beside its output in the same folder, and its name carries the current process
    // id, whatever the second argument is.
    const std::filesystem::path part = scrpack::PartPath("/out/Show.scr", "7");
    EXPECT_EQ(part.parent_path(), std::filesystem::path("/out"));
    EXPECT_EQ(scrpack::PartWriter(part.filename().string(), "Show.scr"), scrpack::CurrentProcessId());
}

// The sweep should remove only this output's parts whose writer id is known and not running. Files
// and work folders are both covered, and names without an id are kept.
TEST(PartFiles, ASweepRemovesThePartsOfWritersThatAreGone) {
    test_support::TempDir dir;
    const std::string self = std::to_string(scrpack::CurrentProcessId());
    const auto touch = [&](const std::string& name) { test_support::SpillText(dir / name, "part"); };
    touch("Show.scr.part-111-1");  // gone
    std::filesystem::create_directories(dir / "Show.scr.part-111-work" / "inner");
    touch("Show.scr.part-111-work/inner/entry-0");
    touch("Show.scr.part-222-1");      // still running
    touch("Show.scr.part-" + self + "-9");  // this process's own
    touch("Other.scr.part-111-1");     // another output's
    touch("Show.scr.part-333333");     // an older version's: no writer to ask about
    touch("Show.scr");

    // The lambda decides which writers count as running, here 222 and this process.
    const scrpack::SweptParts swept =
        scrpack::SweepStaleParts(dir / "Show.scr", [](uint64_t id) { return id == 222 || id == scrpack::CurrentProcessId(); });
    std::vector<std::string> removed;
    for (const auto& p : swept.removed) removed.push_back(p.filename().string());
    std::sort(removed.begin(), removed.end());
    // The work folder is removed with everything nested in it and is reported once, by its own
    // name.
    EXPECT_EQ(removed, (std::vector<std::string>{"Show.scr.part-111-1", "Show.scr.part-111-work"}));
    // `failed` lists parts that matched but could not be removed, and here there are none.
    EXPECT_TRUE(swept.failed.empty());

    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    std::vector<std::string> kept = {"Other.scr.part-111-1", "Show.scr", "Show.scr.part-222-1", "Show.scr.part-333333",
                                     "Show.scr.part-" + self + "-9"};
    std::sort(left.begin(), left.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
}

TEST(PartFiles, ProcessesAreToldRunningOrGone) {
    EXPECT_TRUE(scrpack::ProcessIsRunning(scrpack::CurrentProcessId()));
    // A check that took a refused signal for a gone process would report init as gone and fail
    // here.
    EXPECT_TRUE(scrpack::ProcessIsRunning(1));  // init: running, though this user may not signal it
    EXPECT_FALSE(scrpack::ProcessIsRunning(uint64_t(test_support::GoneProcess())));
    // Id 0 counts as gone.
    EXPECT_FALSE(scrpack::ProcessIsRunning(0));
}

}  // namespace
