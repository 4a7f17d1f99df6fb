// A camera's folder of RAW files through `scrpack init` and `scrpack build`: each RAW gives its
// preview JPEG, upright and unchanged where no turn is needed; a RAW without a usable preview is
// passed over with the reason, or refused with it when it is an item of its own.

#include <gtest/gtest.h>

#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "common/package/reader.h"
#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "tests/support/exif_jpeg.h"
#include "tests/support/file_bytes.h"
#include "tests/support/raw_files.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_bytes.h"

namespace {

using test_support::Quote;
using test_support::Ran;
using test_support::Scrpack;

// Top half red, bottom half blue.
std::vector<uint8_t> Preview(int width, int height) {
    // Returns the picture as JPEG bytes; the red and blue halves show which way a preview was
    // turned, since a quarter turn clockwise puts the top on the right.
    gfx::Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) b.at(x, y) = y < height / 2 ? gfx::MakePixel(255, 220, 30, 30) : gfx::MakePixel(255, 30, 30, 220);
    }
    return gfx::codec::EncodeJpeg(b, 85);
}

class CameraRaw : public ::testing::Test {
protected:
    // Four RAWs: a DNG with the 640 x 480 preview and the 6 the first test reads as a quarter
    // turn, a RAF with the same preview, a DNG with no preview, and a .nef whose only preview is
    // 160 x 120.
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "camera");
        test_support::Spill(dir_ / "saver.exe", test_support::Noise(1000, 1));
        test_support::Spill(dir_ / "camera" / "IMG_0001.dng", test_support::Dng(preview_, 6));
        test_support::Spill(dir_ / "camera" / "IMG_0002.RAF", test_support::Raf(preview_));
        test_support::Spill(dir_ / "camera" / "IMG_0003.dng", test_support::Dng({}, 1));
        test_support::Spill(dir_ / "camera" / "IMG_0004.nef", test_support::Dng(Preview(160, 120), 1));
    }

    // Builds the given manifest into show.scr with the fixture's engine file; callers check the
    // status themselves.
    Ran Build(const std::filesystem::path& manifest) {
        return Scrpack("build " + Quote(manifest) + " -o " + Quote(dir_ / "show.scr") + " --engine " + Quote(dir_ / "saver.exe"));
    }

    // Kept so the upright RAF's item can be compared byte for byte with it.
    const std::vector<uint8_t> preview_ = Preview(640, 480);
    test_support::TempDir dir_{"camera-raw"};
};

TEST_F(CameraRaw, InitAndBuildTakeThePreviewsAndNameTheRawsWithout) {
    const Ran init = Scrpack("init " + Quote(dir_ / "camera") + " -o " + Quote(dir_ / "screensaver.toml"));
    ASSERT_EQ(init.status, 0) << init.output;
    EXPECT_NE(init.output.find("passed over IMG_0003.dng: camera RAW: no preview JPEG found in it"), std::string::npos)
        << init.output;
    EXPECT_NE(init.output.find("passed over IMG_0004.nef: camera RAW: its largest preview is only 160 x 120 pixels"),
              std::string::npos)
        << init.output;
    const std::vector<uint8_t> text = test_support::Slurp(dir_ / "screensaver.toml");
    const std::string manifest(text.begin(), text.end());
    // The manifest's patterns cover only the extensions that gave a usable preview: none for .nef,
    // whose one file was passed over.
    EXPECT_NE(manifest.find("\"camera/**/*.dng\""), std::string::npos) << manifest;
    EXPECT_NE(manifest.find("\"camera/**/*.raf\""), std::string::npos) << manifest;
    EXPECT_EQ(manifest.find("*.nef"), std::string::npos) << manifest;

    // The .dng pattern also finds the RAW without a preview: the build passes it over, saying why.
    const Ran built = Build(dir_ / "screensaver.toml");
    ASSERT_EQ(built.status, 0) << built.output;
    EXPECT_NE(built.output.find("IMG_0003.dng: camera RAW: no preview JPEG found in it"), std::string::npos) << built.output;
    // IMG_0001 and IMG_0002 become items; IMG_0003, though matched by the .dng pattern, is not
    // counted.
    EXPECT_NE(built.output.find("2 items of which 2 converted"), std::string::npos) << built.output;

    const auto in = package::InputFile::Open(dir_ / "show.scr");
    ASSERT_TRUE(in);
    const package::Package p = package::ReadPackage(*in);
    ASSERT_EQ(p.ItemInfos.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        package::VectorSink sink;
        ASSERT_TRUE(package::ExtractEntry(*in, package::ItemEntry(p, i), sink).complete);
        EXPECT_EQ(p.ItemInfos[i].Ext, ".jpg");
        const gfx::codec::DecodeResult d = gfx::codec::DecodePicture(sink.bytes(), ".jpg");
        ASSERT_TRUE(d) << d.error();
        // Width and height swap, 640 x 480 to 480 x 640; x 470 and x 10 lie near the right and
        // left edges at mid height.
        if (i == 0) {
            // The DNG says 6: stored turned, a quarter clockwise, red on the right.
            ASSERT_EQ(d->bitmap.width(), 480);
            ASSERT_EQ(d->bitmap.height(), 640);
            EXPECT_GT(gfx::RedOf(d->bitmap.at(470, 320)), 180);
            EXPECT_GT(gfx::BlueOf(d->bitmap.at(10, 320)), 180);
        } else {
            // Upright already: the preview as the camera wrote it.
            EXPECT_EQ(sink.bytes(), preview_);
        }
    }
}

// Named as an item on its own, the preview-less RAW fails the build instead of being passed over,
// and the message gives the same reason.
TEST_F(CameraRaw, ARawItemWithoutAPreviewIsRefusedWithTheReason) {
    test_support::SpillText(dir_ / "one.toml", "[saver]\ntitle = \"Raw\"\n[[item]]\nfile = \"camera/IMG_0003.dng\"\n");
    const Ran r = Build(dir_ / "one.toml");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("IMG_0003.dng does not decode: camera RAW: no preview JPEG found in it"), std::string::npos)
        << r.output;
}

// Fit applies after the turn: the 480 x 640 preview scaled by 200 / 640 gives 150 x 200, with the
// red half still on the right.
TEST_F(CameraRaw, FitReducesThePreview) {
    test_support::SpillText(dir_ / "fit.toml", "[saver]\ntitle = \"Raw\"\nfit = \"200x200\"\n[[item]]\nfile = \"camera/IMG_0001.dng\"\n");
    const Ran r = Build(dir_ / "fit.toml");
    ASSERT_EQ(r.status, 0) << r.output;
    const auto in = package::InputFile::Open(dir_ / "show.scr");
    const package::Package p = package::ReadPackage(*in);
    package::VectorSink sink;
    ASSERT_TRUE(package::ExtractEntry(*in, package::ItemEntry(p, 0), sink).complete);
    const gfx::codec::DecodeResult d = gfx::codec::DecodePicture(sink.bytes(), p.ItemInfos[0].Ext);
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->bitmap.width(), 150);
    EXPECT_EQ(d->bitmap.height(), 200);
    EXPECT_GT(gfx::RedOf(d->bitmap.at(145, 100)), 180);
}

}  // namespace
