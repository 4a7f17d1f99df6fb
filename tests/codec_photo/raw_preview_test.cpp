// Camera RAW previews: each container's preview JPEG is found (not the raw data beside it), the
// largest one wins, the RAW's orientation turns a preview that has none of its own, and a RAW
// without a usable preview fails with the reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/photo/photo_decode.h"
#include "gfx/codec/photo/raw_preview.h"
#include "tests/support/exif_jpeg.h"
#include "tests/support/raw_files.h"

namespace {

using gfx::codec::DecodeAnyPicture;
using gfx::codec::FindRawPreview;

// Top half red, bottom half blue: a turn shows where the red ends up.
std::vector<uint8_t> Preview(int width, int height) {
    gfx::Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) b.at(x, y) = y < height / 2 ? gfx::MakePixel(255, 220, 30, 30) : gfx::MakePixel(255, 30, 30, 220);
    }
    return gfx::codec::EncodeJpeg(b, 85);
}

TEST(RawPreview, EachContainerGivesItsPreviewTurnedAsTheRawSays) {
    const std::vector<uint8_t> plain = Preview(640, 480);
    const std::vector<uint8_t> ownTurn = test_support::WithExif(plain, test_support::OrientationTiff(8));
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* ext;
        const std::vector<uint8_t>& preview;
        int width, height;      // upright
        bool redOnLeft;         // else red on top
    };
    const Case cases[] = {
        {"DNG upright", test_support::Dng(plain, 1), ".dng", plain, 640, 480, false},
        // The RAW says 6 (a quarter turn clockwise): red, on top as stored, ends up on the right.
        {"DNG turned by the RAW", test_support::Dng(plain, 6), ".DNG", plain, 480, 640, false},
        // The preview's own EXIF (8) wins over the RAW's (6).
        {"DNG whose preview turns itself", test_support::Dng(ownTurn, 6), ".dng", ownTurn, 480, 640, true},
        {"RAF", test_support::Raf(ownTurn), ".raf", ownTurn, 480, 640, true},
        {"CR3", test_support::Cr3(plain, 640, 480), ".cr3", plain, 640, 480, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = FindRawPreview(c.file);
        ASSERT_TRUE(found) << found.error();
        EXPECT_EQ(std::vector<uint8_t>(found->jpeg.begin(), found->jpeg.end()), c.preview);
        const gfx::codec::DecodeResult d = DecodeAnyPicture(c.file, c.ext);
        ASSERT_TRUE(d) << d.error();
        ASSERT_EQ(d->bitmap.width(), c.width);
        ASSERT_EQ(d->bitmap.height(), c.height);
        const bool turned = c.width < c.height;
        if (!turned) {
            EXPECT_GT(gfx::RedOf(d->bitmap.at(c.width / 2, 10)), 180);
        } else if (c.redOnLeft) {
            EXPECT_GT(gfx::RedOf(d->bitmap.at(10, c.height / 2)), 180);
        } else {
            EXPECT_GT(gfx::RedOf(d->bitmap.at(c.width - 10, c.height / 2)), 180);
        }
    }
}

TEST(RawPreview, ShrinkingWhileDecodingKeepsTheUprightSize) {
    gfx::codec::DecodeOptions options;
    // Upright 960 x 1280: an eighth, 120 x 160, reaches 50 x 150 on both sides. Read as stored
    // (160 x 120) it would not, and the decoder would take only a quarter.
    options.shrink = {gfx::codec::ShrinkHint::Rule::kBothSides, 50, 150};
    const gfx::codec::DecodeResult d = DecodeAnyPicture(test_support::Dng(Preview(1280, 960), 6), ".dng", options);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->fullWidth, 960);
    EXPECT_EQ(d->fullHeight, 1280);
    EXPECT_EQ(d->bitmap.width(), 120);
    EXPECT_EQ(d->bitmap.height(), 160);
}

TEST(RawPreview, TheLargestPreviewWins) {
    // A 160 x 120 thumbnail in IFD0 (through JPEGInterchangeFormat) and the full preview in a
    // second IFD of the chain.
    const std::vector<uint8_t> thumb = Preview(160, 120), full = Preview(800, 600);
    test_support::TiffLayout layout;
    layout.chain = true;
    layout.ifds = {{{0x0201, 4, 1, 0}, {0x0202, 4, 1, uint32_t(thumb.size())}},
                   {{0x0103, 3, 1, 6}, {0x0111, 4, 1, 0}, {0x0117, 4, 1, uint32_t(full.size())}}};
    const uint32_t at = uint32_t(test_support::TiffHeaderSize(layout));
    layout.ifds[0][0].value = at;
    layout.ifds[1][1].value = at + uint32_t(thumb.size());
    std::vector<uint8_t> data = thumb;
    data.insert(data.end(), full.begin(), full.end());
    const auto found = FindRawPreview(test_support::WriteTiff(layout, data));
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(found->width, 800);
    EXPECT_EQ(found->height, 600);
}

TEST(RawPreview, NoUsablePreviewFailsWithTheReason) {
    std::vector<uint8_t> pastTheEnd = test_support::Dng(Preview(640, 480), 1);
    pastTheEnd.resize(pastTheEnd.size() - 200);  // the preview's strip now runs past the file
    std::vector<uint8_t> rafBeyond = test_support::Raf(Preview(640, 480));
    rafBeyond[84] = 0x7F;
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        std::string reason;
    };
    const Case cases[] = {
        {"only raw data", test_support::Dng({}, 1), "camera RAW: no preview JPEG found in it"},
        {"thumbnail only", test_support::Dng(Preview(160, 120), 1), "camera RAW: its largest preview is only 160 x 120 pixels"},
        {"preview cut off", pastTheEnd, "camera RAW: no preview JPEG found in it"},
        {"RAF offset beyond the file", rafBeyond, "camera RAW: no preview JPEG found in it"},
        {"CR3 without its preview box", test_support::Cr3({}, 0, 0), "camera RAW: no preview JPEG found in it"},
        {"not a RAW", std::vector<uint8_t>(64, 'x'), "camera RAW: not a RAW structure scrpack knows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = FindRawPreview(c.file);
        ASSERT_FALSE(found);
        EXPECT_EQ(found.error().rfind(c.reason, 0), 0u) << found.error();
    }
}

TEST(RawPreview, TheExtensionTellsARawFromATiff) {
    const std::vector<uint8_t> dng = test_support::Dng(Preview(640, 480), 1);
    EXPECT_EQ(gfx::codec::ChoosePhotoFormat(dng, ".nef"), gfx::codec::PhotoFormat::kRaw);
    EXPECT_EQ(gfx::codec::ChoosePhotoFormat(dng, ".tif"), gfx::codec::PhotoFormat::kNone);
    // RAF and CR3 are known by their bytes whatever their name.
    EXPECT_EQ(gfx::codec::ChoosePhotoFormat(test_support::Raf(Preview(640, 480)), ".jpg"), gfx::codec::PhotoFormat::kRaw);
    EXPECT_EQ(gfx::codec::ChoosePhotoFormat(test_support::Cr3(Preview(640, 480), 640, 480), ""), gfx::codec::PhotoFormat::kRaw);
    // A JPEG that only carries a RAW name goes to the JPEG decoder.
    EXPECT_EQ(gfx::codec::ChoosePhotoFormat(Preview(64, 48), ".cr2"), gfx::codec::PhotoFormat::kNone);
}

}  // namespace
