/*
 * Tests ByteSource: reading a whole file, error messages for a missing or oversized file, and
 * whether the bytes' address survives a move. The file tests write into a temporary folder owned
 * by each fixture object.
 */
#include "gfx/codec/byte_source.h"

#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using gfx::codec::ByteSource;

class ByteSourceFile : public testing::Test {
protected:
    std::filesystem::path Write(const std::filesystem::path& name, const std::string& content) {
        const auto path = dir_.path() / name;
        test_support::SpillText(path, content);
        return path;
    }

    // A folder per test: CTest runs the tests of this fixture at the same time.
    test_support::TempDir dir_{"byte-source-test"};
};

TEST_F(ByteSourceFile, ReadsTheWholeFileAndKeepsItWhenMoved) {
    // A name outside ASCII: on Windows it only survives as a wide path.
    const auto path = Write(std::filesystem::path(u8"bild-\u00e4\u00f6.bin"), std::string("a\0b\xFFz", 5));
    auto read = ByteSource::ReadFile(path);
    ASSERT_TRUE(read.ok()) << read.error();
    ByteSource moved = std::move(read).value();
    ByteSource again = std::move(moved);
    // The content holds a zero and a 0xFF byte. It was built with an explicit length of 5, so the
    // nul stays in, and a read stopping at a nul would fail here.
    EXPECT_THAT(again.bytes(), testing::ElementsAre('a', 0, 'b', 0xFF, 'z'));
    EXPECT_EQ(again.size(), 5u);
}

TEST_F(ByteSourceFile, MissingAndOversizedFilesAreErrorsNamingTheFile) {
    const auto missing = ByteSource::ReadFile(dir_ / "absent.png");
    ASSERT_FALSE(missing.ok());
    EXPECT_THAT(missing.error(), testing::HasSubstr("absent.png: cannot read the file"));

    // The second argument is a size limit: a 100-byte file against a limit of 99 is one byte too
    // many.
    const auto big = ByteSource::ReadFile(Write("big.bin", std::string(100, 'x')), 99);
    ASSERT_FALSE(big.ok());
    EXPECT_THAT(big.error(), testing::HasSubstr("big.bin: the file has 100 bytes, more than the 99"));
}

TEST(ByteSource, ViewsBorrowAndOwnedBytesTravel) {
    const std::vector<uint8_t> memory = {1, 2, 3};
    const ByteSource view = ByteSource::View(memory);
    EXPECT_EQ(view.bytes().data(), memory.data());

    ByteSource owned = ByteSource::Own({4, 5});
    const uint8_t* before = owned.bytes().data();
    // The target starts as a view, so this move assignment replaces borrowed bytes with owned
    // ones.
    ByteSource target = ByteSource::View(memory);
    target = std::move(owned);
    EXPECT_EQ(target.bytes().data(), before);  // the vector's buffer moved with it
    EXPECT_THAT(target.bytes(), testing::ElementsAre(4, 5));
}

}  // namespace
