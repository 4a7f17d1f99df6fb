// What the builder writes into a picture it encodes afresh: the packet is read back the same by
// our reader and by exiftool, and the picture still decodes to the same pixels.
#include "gfx/codec/meta/xmp_writer.h"

#include <gtest/gtest.h>

#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/png_encoder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace gfx::codec::meta;

// The title holds the characters XML must escape, the description holds bytes beyond ASCII, and
// one keyword holds an ampersand, so the packet's escaping is exercised.
PhotoMeta Rich() {
    PhotoMeta m;
    m.taken = DateTime{2021, 3, 4, 5, 6, 7, 120};
    m.dateSource = DateSource::kExif;
    m.make = "Canon";
    m.model = "Canon EOS R6";
    m.position = GeoPosition{-33.8568, 151.2153};
    m.title = "Fish & \"chips\" <here>";
    m.description = "Caf\xC3\xA9 at dawn";
    m.keywords = {"sea", "a & b"};
    return m;
}

gfx::Bitmap32 Picture() {
    gfx::Bitmap32 b(24, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 24; ++x) b.at(x, y) = gfx::MakePixel(255, uint8_t(x * 10), uint8_t(y * 15), 90);
    }
    return b;
}

TEST(XmpWriter, JpegAndPngCarryThePacketAndStillDecode) {
    const PhotoMeta m = Rich();
    // Built once and inserted into both formats.
    const std::string packet = MakeXmpPacket(m);
    test_support::TempDir dir("xmp-writer");
    const std::pair<const char*, std::vector<uint8_t>> pictures[] = {
        {"p.jpg", gfx::codec::EncodeJpeg(Picture(), 90)},
        {"p.png", gfx::codec::EncodePng(Picture(), gfx::codec::PngChannels::kRgb)},
    };
    for (const auto& [name, plain] : pictures) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> tagged = WithXmp(plain, packet);
        // Tagged must be strictly larger, since the packet is added to the file, not swapped in
        // for anything.
        ASSERT_GT(tagged.size(), plain.size());
        const PhotoMeta back = ReadPhotoMeta(tagged);
        ASSERT_TRUE(back.taken);
        EXPECT_EQ(FormatIsoDate(*back.taken), "2021-03-04T05:06:07+02:00");
        // The date comes back marked kXmp, not the kExif it was given, because the reader only
        // finds it in the XMP packet.
        EXPECT_EQ(back.dateSource, DateSource::kXmp);
        EXPECT_EQ(back.Camera(), m.Camera());
        ASSERT_TRUE(back.position);
        EXPECT_NEAR(back.position->latitude, m.position->latitude, 1e-6);
        EXPECT_NEAR(back.position->longitude, m.position->longitude, 1e-6);
        EXPECT_EQ(back.title, m.title);
        EXPECT_EQ(back.description, m.description);
        EXPECT_EQ(back.keywords, m.keywords);

        // name + 1 skips the leading 'p', leaving the extension ".jpg" or ".png" to choose the
        // decoder.
        const gfx::codec::DecodeResult a = gfx::codec::DecodePicture(plain, name + 1);
        const gfx::codec::DecodeResult b = gfx::codec::DecodePicture(tagged, name + 1);
        ASSERT_TRUE(a && b) << (a ? b.error() : a.error());
        // The inserted packet must not change a single decoded pixel.
        EXPECT_TRUE(a->bitmap == b->bitmap);

        // Another reader finds the same: the blocks are where the formats say they go.
        test_support::Spill(dir / name, tagged);
        // -s3 prints bare values, one per line; the # suffix asks for the numeric latitude, so the
        // southern value prints signed.
        const test_support::Ran r = test_support::RunCommand("exiftool -s3 -XMP-dc:Title -XMP-exif:GPSLatitude# " +
                                                             test_support::Quote(dir / name));
        EXPECT_EQ(r.output, m.title + "\n-33.8568\n");
    }
}

TEST(XmpWriter, NothingToSayChangesNothing) {
    const std::vector<uint8_t> jpeg = gfx::codec::EncodeJpeg(Picture(), 90);
    // A default PhotoMeta has nothing to write, so the packet is empty and WithXmp returns the
    // JPEG unchanged.
    EXPECT_EQ(MakeXmpPacket({}), "");
    EXPECT_EQ(WithXmp(jpeg, MakeXmpPacket({})), jpeg);
    // A file time is the reader's guess, not something the photo said.
    PhotoMeta guessed;
    guessed.taken = DateTime{2020, 1, 1, 0, 0, 0, 0};
    guessed.dateSource = DateSource::kFileTime;
    // A kFileTime date is left out of the packet, so reading it back finds no date at all.
    EXPECT_FALSE(ReadPhotoMeta(WithXmp(jpeg, MakeXmpPacket(guessed))).taken);
    const std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    // A file that is neither JPEG nor PNG is returned as given, even with a full packet.
    EXPECT_EQ(WithXmp(gif, MakeXmpPacket(Rich())), gif);
}

}  // namespace
