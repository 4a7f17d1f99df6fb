/*
 * Checks FilePath against std::filesystem::path for splitting, joining and appending names, then
 * the UTF-8 and UTF-16 conversions, which put U+FFFD where input is malformed, and then the file
 * operations. RemoveFile, RenameFile and CreateFolders return an error that is empty on success,
 * so EXPECT_FALSE means the call worked. FileSize instead gives an empty result and sets the error
 * code.
 */
#include "common/files/file_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/files/file_ops.h"
#include "tests/support/temp_dir.h"

namespace {

using common::FilePath;

// The standard path is the reference: the programs used it before, and every name they take
// apart must come out the same.
TEST(FilePath, TakesNamesApartAsTheStandardPathDoes) {
    // These are edge cases of the standard's rules: "x." has extension ".", "dir/.hidden" has
    // none, ".." and "." are filenames, and a dot in a folder name, as in "a/b.c/d", must not
    // count as an extension.
    const char* names[] = {"",         "/",          "a",          "a/",          "/a",           "a/b",
                           "a//b",     "/a/b/",      "dir/x.jpg",  "dir/x.tar.gz", "dir/.hidden", "dir/..",
                           "dir/.",    "x.",         "..",         ".",            "/tmp/SSIMG.JPG", "a/b.c/d"};
    for (const char* name : names) {
        const std::filesystem::path reference(name);
        const FilePath path(name);
        // native() is compared, so the exact spelling must match, not only path equality.
        EXPECT_EQ(path.filename().native(), reference.filename().native()) << name;
        EXPECT_EQ(path.extension().native(), reference.extension().native()) << name;
        EXPECT_EQ(path.parent_path().native(), reference.parent_path().native()) << name;
        EXPECT_EQ(path.is_absolute(), reference.is_absolute()) << name;
    }
}

TEST(FilePath, JoinsAsTheStandardPathDoes) {
    // By the standard, joining an absolute name replaces the folder, so "a" / "/b" is "/b".
    // Joining an empty name adds a trailing separator, so "a" / "" is "a/".
    const std::pair<const char*, const char*> joins[] = {
        {"/tmp", "SSIMG.JPG"}, {"/tmp/", "SSIMG.JPG"}, {"", "x"}, {"a", ""}, {"a/", ""}, {"a", "/b"}, {"a", "b/c"},
        {"/", "x"}};
    for (const auto& [folder, name] : joins) {
        EXPECT_EQ((FilePath(folder) / name).native(), (std::filesystem::path(folder) / name).native())
            << folder << " / " << name;
    }
    FilePath partial("/tmp/SSIMG.JPG");
    // += adds the text to the last name without a separator.
    partial += ".part";
    EXPECT_EQ(partial, std::filesystem::path("/tmp/SSIMG.JPG.part"));
}

TEST(Utf8AndUtf16, RoundTripAndReplaceWhatIsMalformed) {
    struct Row {
        std::string utf8;
        std::u16string utf16;
    };
    const Row rows[] = {
        {"", u""},
        {"SSIMG.jpg", u"SSIMG.jpg"},
        {"Fotos \xC3\xA9t\xC3\xA9", u"Fotos \u00E9t\u00E9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        {"\xF0\x9F\x98\x80 smile", u"\U0001F600 smile"},  // beyond the first plane: a surrogate pair
    };
    for (const Row& r : rows) {
        EXPECT_EQ(common::Utf8ToUtf16(r.utf8), r.utf16) << r.utf8;
        EXPECT_EQ(common::Utf16ToUtf8(r.utf16), r.utf8) << r.utf8;
    }
    EXPECT_EQ(common::Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(common::Utf8ToUtf16("\xC3"), u"\uFFFD");  // cut short
    // The lone surrogate D800 becomes EF BF BD, the UTF-8 of U+FFFD, and the x after it is kept.
    EXPECT_EQ(common::Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");  // lone surrogate
}

TEST(FileOps, RemoveRenameAndFoldersReportWhatHappened) {
    const test_support::TempDir dir;
    const FilePath root(dir.path());
    const FilePath file = root / "a.bin";
    std::ofstream(std::filesystem::path(file)) << "1234";
    std::error_code error;
    EXPECT_EQ(common::FileSize(file, error), 4u);
    EXPECT_TRUE(common::PathExists(file));
    EXPECT_FALSE(common::IsFolder(file));

    const FilePath moved = root / "b.bin";
    std::ofstream(std::filesystem::path(moved)) << "old";
    // Renaming onto an existing file succeeds and leaves the source's four bytes under the new
    // name.
    EXPECT_FALSE(common::RenameFile(file, moved));  // replaces what is there
    EXPECT_EQ(common::FileSize(moved, error), 4u);
    EXPECT_FALSE(common::PathExists(file));

    EXPECT_FALSE(common::RemoveFile(moved));
    EXPECT_FALSE(common::PathExists(moved));
    EXPECT_FALSE(common::RemoveFile(moved)) << "a file that is not there counts as removed";
    EXPECT_FALSE(common::FileSize(moved, error));
    EXPECT_TRUE(error);

    const FilePath nested = root / "x" / "y" / "z";
    // Every missing level, x, y and z, is made in one call.
    EXPECT_FALSE(common::CreateFolders(nested));
    EXPECT_TRUE(common::IsFolder(nested));
    EXPECT_FALSE(common::CreateFolders(nested)) << "a folder already there is no error";
    EXPECT_FALSE(common::FileSize(nested, error)) << "a folder has no file size";
    // Under a file no folder can be made.
    std::ofstream(std::filesystem::path(root / "plain")) << "x";
    EXPECT_TRUE(common::CreateFolders(root / "plain" / "sub"));
}

}  // namespace
