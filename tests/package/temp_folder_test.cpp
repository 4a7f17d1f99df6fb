#include "common/package/temp_folder.h"

#include <gtest/gtest.h>

#include <set>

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

}  // namespace
