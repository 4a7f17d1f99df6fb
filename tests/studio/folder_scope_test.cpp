#include "tools/studio/server/folder_scope.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

void Touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    test_support::SpillText(file, "x");
}

// A home with a chosen photo folder, a private folder beside it, and a link from inside the chosen
// folder to the private one: no spelling, ".." or link may read outside the chosen folder.
class FolderScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Touch(home_ / "Photos" / "a.jpg");
        Touch(home_ / "Photos" / "sub" / "b.jpg");
        Touch(home_ / "Private" / "secret.txt");
        Touch(outside_ / "elsewhere.jpg");
        std::filesystem::create_directory_symlink(home_ / "Private", home_ / "Photos" / "link");
        std::filesystem::create_symlink(home_ / "Private" / "secret.txt", home_ / "Photos" / "secret-link.txt");
        scope_.emplace(std::vector<std::filesystem::path>{home_});
        scope_->SetManifestRoots({home_ / "Photos"});
    }
    test_support::TempDir base_{"studio-scope"};
    std::filesystem::path home_ = base_ / "home";
    std::filesystem::path outside_ = base_ / "outside";
    // Made once the folders exist: the places are canonical paths.
    std::optional<studio::FolderScope> scope_;
};

TEST_F(FolderScopeTest, ReadsOnlyInsideChosenFolders) {
    const std::filesystem::path photos = home_ / "Photos";
    struct Case {
        std::filesystem::path path;
        bool readable;
    };
    const Case cases[] = {
        {photos / "a.jpg", true},
        {photos / "sub" / "b.jpg", true},
        {photos / "sub" / ".." / "a.jpg", true},
        {photos / ".." / "Private" / "secret.txt", false},
        {photos / "link" / "secret.txt", false},
        {photos / "secret-link.txt", false},
        {home_ / "Private" / "secret.txt", false},
        {outside_ / "elsewhere.jpg", false},
        {photos / "missing.jpg", false},
        {photos, false},  // a folder is no file
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(scope_->Readable(c.path).has_value(), c.readable) << c.path;
}

TEST_F(FolderScopeTest, ListsBelowThePlacesButReadsThereOnlyOnceAdded) {
    EXPECT_TRUE(scope_->Listable(home_ / "Private"));
    EXPECT_FALSE(scope_->Listable(outside_));
    EXPECT_FALSE(scope_->Listable(home_ / "Photos" / "a.jpg"));
    EXPECT_FALSE(scope_->Readable(home_ / "Private" / "secret.txt"));

    scope_->AddRoot(home_ / "Private");
    EXPECT_TRUE(scope_->Readable(home_ / "Private" / "secret.txt"));
    // The manifest's own folders change with it; what the user added stays.
    scope_->SetManifestRoots({});
    EXPECT_FALSE(scope_->Readable(home_ / "Photos" / "a.jpg"));
    EXPECT_TRUE(scope_->Readable(home_ / "Private" / "secret.txt"));
}

TEST(FolderScope, InsideComparesWholeParts) {
    EXPECT_TRUE(studio::IsInside("/home/ann/Photos/a.jpg", "/home/ann/Photos"));
    EXPECT_TRUE(studio::IsInside("/home/ann/Photos", "/home/ann/Photos"));
    EXPECT_TRUE(studio::IsInside("/home/ann/Photos", "/"));
    EXPECT_FALSE(studio::IsInside("/home/ann/Photos2/a.jpg", "/home/ann/Photos"));
    EXPECT_FALSE(studio::IsInside("/home/ann", "/home/ann/Photos"));
}

}  // namespace
