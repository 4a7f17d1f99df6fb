#include "common/package/temp_folder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <set>

#include "common/package/files_in_use.h"
#include "common/package/temp_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using package::ChooseTempFolder;
using path = std::filesystem::path;

TEST(ChooseTempFolder, TempBesideHistoryOnlyWhenItExistsOnNewerSystems) {
    const path history = path("/users/ann/History");
    const path beside = path("/users/ann/Temp/");
    const path system = path("/sys/tmp");
    const std::set<path> withTemp = {beside};
    const auto exists = [&](const std::set<path>& folders) {
        return [&folders](const path& p) { return folders.count(p) > 0; };
    };
    struct Row {
        int version;
        path history;
        bool tempExists;
        path want;
    };
    const Row rows[] = {
        {5, history, true, beside},
        {7, history, true, beside},
        {7, history, false, "/sys/tmp/"},
        {7, path(), true, "/sys/tmp/"},
        {4, history, true, "/sys/tmp/"},
        {-1, history, true, "/sys/tmp/"},
        {6, path("/users/ann/History/"), false, "/sys/tmp/"},
    };
    const std::set<path> none;
    for (const Row& r : rows) {
        EXPECT_EQ(ChooseTempFolder(r.version, r.history, exists(r.tempExists ? withTemp : none), system), r.want)
            << r.version << " " << r.history;
    }
    // A History folder given with a trailing separator is cut after that separator.
    const std::set<path> nested = {path("/users/ann/History/Temp/")};
    EXPECT_EQ(ChooseTempFolder(6, "/users/ann/History/", exists(nested), system), path("/users/ann/History/Temp/"));
    // A system path that already ends with a separator keeps exactly one.
    EXPECT_EQ(ChooseTempFolder(4, history, exists(none), "/sys/tmp/"), path("/sys/tmp/"));
}

TEST(GetTempFolder, IsAnExistingFolderEndingWithASeparator) {
    const path folder = package::GetTempFolder();
    EXPECT_TRUE(folder.filename().empty()) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
}

// An extracted file lives as long as its owner: moved on with it, removed when the owner goes or
// takes another, and a file already gone is no error.
TEST(TempFile, RemovesItsFileWhenItsOwnerIsDone) {
    test_support::TempDir dir("tempfile");
    const auto first = dir.path() / "SSIMG.avi", second = dir.path() / "SSIMG2.avi";
    test_support::SpillText(first, "clip one");
    test_support::SpillText(second, "clip two");
    {
        package::TempFile kept(first);
        package::TempFile moved = std::move(kept);
        EXPECT_TRUE(kept.empty());
        EXPECT_EQ(moved.path(), first);
        EXPECT_TRUE(std::filesystem::exists(first));
        moved = package::TempFile(second);  // the first file goes, the second is owned now
        EXPECT_FALSE(std::filesystem::exists(first));
        EXPECT_TRUE(std::filesystem::exists(second));
    }
    EXPECT_FALSE(std::filesystem::exists(second));
    package::TempFile gone(dir.path() / "never-written.avi");
    gone.Remove();
    EXPECT_TRUE(gone.empty());
}

// The next clip goes under a name no device holds: the first name, else the spare, else it waits
// until a device lets one go, or gives up when its item is no longer wanted.
TEST(FilesInUse, NextClipTakesAFreeNameOrWaitsForOne) {
    const std::filesystem::path first = "SSIMG.avi", spare = "SSIMG2.avi";
    package::FilesInUse inUse;
    std::atomic<bool> cancel{false};
    EXPECT_EQ(inUse.FirstFree({first, spare}, cancel), first);
    inUse.Add(first);
    EXPECT_EQ(inUse.FirstFree({first, spare}, cancel), spare);
    inUse.Add(spare);

    auto waiting = std::async(std::launch::async, [&] { return inUse.FirstFree({first, spare}, cancel); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    inUse.Release(first);
    EXPECT_EQ(waiting.get(), first);
    EXPECT_FALSE(inUse.Contains(first));
    EXPECT_TRUE(inUse.Contains(spare));

    inUse.Add(first);
    auto dropped = std::async(std::launch::async, [&] { return inUse.FirstFree({first, spare}, cancel); });
    cancel = true;
    EXPECT_TRUE(dropped.get().empty());
    inUse.Release("never-added.avi");  // nothing happens
    EXPECT_TRUE(inUse.Contains(first));
}

}  // namespace
