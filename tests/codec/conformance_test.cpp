// Every fixture variant decodes to ImageMagick's pixels: exactly for lossless formats, within a
// few levels per channel where JPEG decoding may round differently.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "gfx/codec/decode.h"

namespace {

using gfx::codec::DecodePictureFile;
using gfx::codec::PictureFormat;

// One fixture: its base name, which also names the reference pixels and the test case, its
// extension, the format the decoder must report, and the largest channel difference allowed.
struct Variant {
    const char* name;
    const char* ext;
    PictureFormat format;
    // Zero for lossless data. JPEG-coded data, including JPEG strips or tiles inside TIFF, gets
    // kJpegTolerance.
    int tolerance;
};

// The same libjpeg-turbo decodes both sides today; the margin covers reference builds whose
// inverse DCT rounds differently.
constexpr int kJpegTolerance = 2;

// Each entry becomes one test case. The file read is name + "." + ext, e.g. "tiff_g4.tif", and its
// expected pixels load under the bare name "tiff_g4". Adding a fixture needs both files and one
// line here.
constexpr Variant kVariants[] = {
    {"jpeg_420", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_422", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_444", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_progressive", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_grey", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_ycck", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_large", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_exif_1", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_exif_2", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_exif_3", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_exif_4", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_exif_5", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_exif_6", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_exif_7", "jpg", PictureFormat::kJpeg, kJpegTolerance},
    {"jpeg_exif_8", "jpg", PictureFormat::kJpeg, kJpegTolerance},

    {"png_g1", "png", PictureFormat::kPng, 0},
    {"png_g2", "png", PictureFormat::kPng, 0},
    {"png_g4", "png", PictureFormat::kPng, 0},
    {"png_g8", "png", PictureFormat::kPng, 0},
    {"png_g16", "png", PictureFormat::kPng, 0},
    {"png_ga8", "png", PictureFormat::kPng, 0},
    {"png_ga16", "png", PictureFormat::kPng, 0},
    {"png_rgb8", "png", PictureFormat::kPng, 0},
    {"png_rgb16", "png", PictureFormat::kPng, 0},
    {"png_rgba8", "png", PictureFormat::kPng, 0},
    {"png_rgba16", "png", PictureFormat::kPng, 0},
    {"png_rgba16_interlaced", "png", PictureFormat::kPng, 0},
    {"png_g2_interlaced", "png", PictureFormat::kPng, 0},
    {"png_g8_trns", "png", PictureFormat::kPng, 0},
    {"png_rgb16_trns", "png", PictureFormat::kPng, 0},
    {"png_p1", "png", PictureFormat::kPng, 0},
    {"png_p2", "png", PictureFormat::kPng, 0},
    {"png_p4", "png", PictureFormat::kPng, 0},
    {"png_p8", "png", PictureFormat::kPng, 0},
    {"png_p8_trns", "png", PictureFormat::kPng, 0},
    {"png_p8_interlaced", "png", PictureFormat::kPng, 0},

    {"tiff_strips_none", "tif", PictureFormat::kTiff, 0},
    {"tiff_strips_lzw", "tif", PictureFormat::kTiff, 0},
    {"tiff_strips_deflate", "tif", PictureFormat::kTiff, 0},
    {"tiff_strips_packbits", "tif", PictureFormat::kTiff, 0},
    {"tiff_strips_jpeg", "tif", PictureFormat::kTiff, kJpegTolerance},
    {"tiff_tiles_none", "tif", PictureFormat::kTiff, 0},
    {"tiff_tiles_lzw", "tif", PictureFormat::kTiff, 0},
    {"tiff_tiles_deflate", "tif", PictureFormat::kTiff, 0},
    {"tiff_tiles_packbits", "tif", PictureFormat::kTiff, 0},
    {"tiff_tiles_jpeg", "tif", PictureFormat::kTiff, kJpegTolerance},
    {"tiff_tiffcp_ycbcr_jpeg", "tif", PictureFormat::kTiff, kJpegTolerance},
    {"tiff_lzw_predictor", "tif", PictureFormat::kTiff, 0},
    {"tiff_big_endian", "tif", PictureFormat::kTiff, 0},
    {"tiff_planar", "tif", PictureFormat::kTiff, 0},
    {"tiff_grey8", "tif", PictureFormat::kTiff, 0},
    {"tiff_grey16", "tif", PictureFormat::kTiff, 0},
    {"tiff_rgb16", "tif", PictureFormat::kTiff, 0},
    {"tiff_palette", "tif", PictureFormat::kTiff, 0},
    {"tiff_rgba", "tif", PictureFormat::kTiff, 0},
    {"tiff_bilevel", "tif", PictureFormat::kTiff, 0},
    {"tiff_g3_1d", "tif", PictureFormat::kTiff, 0},
    {"tiff_g3_2d", "tif", PictureFormat::kTiff, 0},
    {"tiff_g4", "tif", PictureFormat::kTiff, 0},
    {"tiff_fax2tiff_g3", "tif", PictureFormat::kTiff, 0},
    {"tiff_fax2tiff_g4", "tif", PictureFormat::kTiff, 0},
    {"tiff_two_pages", "tif", PictureFormat::kTiff, 0},
    {"tiff_orient_1", "tif", PictureFormat::kTiff, 0},
    {"tiff_orient_2", "tif", PictureFormat::kTiff, 0},
    {"tiff_orient_3", "tif", PictureFormat::kTiff, 0},
    {"tiff_orient_4", "tif", PictureFormat::kTiff, 0},
    {"tiff_orient_5", "tif", PictureFormat::kTiff, 0},
    {"tiff_orient_6", "tif", PictureFormat::kTiff, 0},
    {"tiff_orient_7", "tif", PictureFormat::kTiff, 0},
    {"tiff_orient_8", "tif", PictureFormat::kTiff, 0},

    {"gif_87a", "gif", PictureFormat::kGif, 0},
    {"gif_interlaced", "gif", PictureFormat::kGif, 0},
    {"gif_transparent", "gif", PictureFormat::kGif, 0},

    {"bmp_1", "bmp", PictureFormat::kBmp, 0},
    {"bmp_4", "bmp", PictureFormat::kBmp, 0},
    {"bmp_8", "bmp", PictureFormat::kBmp, 0},
    {"bmp_rle8", "bmp", PictureFormat::kBmp, 0},
    {"bmp_16_565", "bmp", PictureFormat::kBmp, 0},
    {"bmp_16_555_bitfields", "bmp", PictureFormat::kBmp, 0},
    {"bmp_16_555", "bmp", PictureFormat::kBmp, 0},
    {"bmp_16_1555", "bmp", PictureFormat::kBmp, 0},
    {"bmp_16_4444", "bmp", PictureFormat::kBmp, 0},
    {"bmp_24_v3", "bmp", PictureFormat::kBmp, 0},
    {"bmp_24_core", "bmp", PictureFormat::kBmp, 0},
    {"bmp_8_core", "bmp", PictureFormat::kBmp, 0},
    {"bmp_24_topdown", "bmp", PictureFormat::kBmp, 0},
    {"bmp_32_alpha", "bmp", PictureFormat::kBmp, 0},
    {"bmp_32_rgb", "bmp", PictureFormat::kBmp, 0},
    {"bmp_rle4", "bmp", PictureFormat::kBmp, 0},
    {"bmp_rle8_hand", "bmp", PictureFormat::kBmp, 0},
    {"bmp_rle8_delta", "bmp", PictureFormat::kBmp, 0},
};

// Fixtures whose reference has its own name (decoded under another extension).
struct Renamed {
    // The file name as it stands, with an extension other than ".bmp".
    const char* file;
    // The name the expected pixels load under; "bmp_rle8.rle", for example, is compared with
    // "bmp_rle8_ext".
    const char* reference;
};
// Only ".rle" and ".dib" files appear here. Decoding them at all shows that the extension leads to
// the bitmap decoder, and tolerance 0 is used because the data is lossless.
constexpr Renamed kRenamed[] = {
    {"bmp_rle8.rle", "bmp_rle8_ext"},
    {"bmp_24.dib", "bmp_24_dib"},
    {"bmp_packed.dib", "bmp_packed"},
};

// Parameterised fixture: each Variant in kVariants becomes one instance of the test below.
class Conformance : public testing::TestWithParam<Variant> {};

// Decodes the file from disk and checks three things: the reported format, that the reported full
// size equals the decoded bitmap's size, and that every pixel is within the variant's tolerance of
// the reference.
TEST_P(Conformance, DecodesToTheReferencePixels) {
    const Variant& v = GetParam();
    const auto result = DecodePictureFile(codec_test::Fixture(std::string(v.name) + "." + v.ext));
    // ASSERT ends this case on failure because the later checks dereference the result; the
    // streamed text is the decoder's own error.
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result->format, v.format);
    EXPECT_EQ(result->fullWidth, result->bitmap.width());
    EXPECT_EQ(result->fullHeight, result->bitmap.height());
    // An empty string is the passing result. Any other string describes the mismatch and appears
    // in the failure output.
    EXPECT_EQ(codec_test::CompareToReference(result->bitmap, codec_test::LoadReference(v.name), v.tolerance), "");
}

// The name generator uses Variant::name, so a case reads as
// Fixtures/Conformance.DecodesToTheReferencePixels/png_g1. Names must stay unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, Conformance, testing::ValuesIn(kVariants),
                         [](const testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

// Runs all renamed fixtures in one test. SCOPED_TRACE names the file in any failure, and a failed
// ASSERT ends the whole loop, skipping the files after it.
TEST(ConformanceByExtension, DibAndRleFilesDecodeAsBitmaps) {
    for (const Renamed& r : kRenamed) {
        SCOPED_TRACE(r.file);
        const auto result = DecodePictureFile(codec_test::Fixture(r.file));
        ASSERT_TRUE(result.ok()) << result.error();
        // Tolerance 0: all three renamed files are uncompressed or run-length bitmaps.
        EXPECT_EQ(codec_test::CompareToReference(result->bitmap, codec_test::LoadReference(r.reference), 0), "");
    }
}

}  // namespace
