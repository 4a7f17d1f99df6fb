// HEIC photos that go to JPEG without a round trip through RGB: the picture is the one the general
// road (decode, then encode) stores, turned as the file asks, and every photo that road must take
// (other colours, a colour profile, transparency, a reduction) is left to it.

#include <gtest/gtest.h>
#include <lcms2.h>
#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gfx/codec/decode.h"
#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/photo/photo_decode.h"
#include "gfx/photoframe/saliency.h"
#include "tests/support/pixel_difference.h"

namespace {

using gfx::Bitmap32;
using gfx::codec::JpegPhotoWork;
using gfx::codec::PhotoToJpeg;

// Colour ramps with a busy (striped) bottom-right quarter and a red top-left corner, so a turn or
// a mirror shows; sizes that are not whole JPEG blocks.
Bitmap32 Scene(int width, int height) {
    Bitmap32 b(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool busy = x >= width / 2 && y >= height / 2, corner = x < width / 4 && y < height / 4;
            const uint8_t stripe = (x / 2) % 2 ? 230 : 30;
            b.at(x, y) = corner ? gfx::MakePixel(255, 220, 30, 40)
                         : busy ? gfx::MakePixel(255, stripe, stripe, stripe)
                                : gfx::MakePixel(255, uint8_t(60 + 150 * x / width), uint8_t(190 - 100 * y / height), 90);
        }
    }
    return b;
}

// lcms2's own sRGB profile as ICC bytes: even a profile that changes nothing sends the photo the
// general road, which leaves the judgement to lcms2.
std::vector<uint8_t> SrgbProfile() {
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> icc(size);
    cmsSaveProfileToMem(profile, icc.data(), &size);
    cmsCloseProfile(profile);
    return icc;
}

struct Nclx {
    heif_matrix_coefficients matrix;
    bool fullRange;
};

struct HeicOptions {
    std::optional<Nclx> nclx;  // written as the file's colours; none: the file names none
    heif_orientation orientation = heif_orientation_normal;
    bool alpha = false;  // the scene's alpha kept (the top-left pixel made transparent)
    std::vector<uint8_t> icc;
    heif_chroma chroma = heif_chroma_420;
};

HeicOptions Colours(heif_matrix_coefficients matrix, bool fullRange) {
    HeicOptions o;
    o.nclx = Nclx{matrix, fullRange};
    return o;
}
HeicOptions Turned(heif_orientation orientation) {
    HeicOptions o;
    o.orientation = orientation;
    return o;
}
HeicOptions FullChroma() {
    HeicOptions o;
    o.chroma = heif_chroma_444;
    return o;
}
HeicOptions Transparent() {
    HeicOptions o;
    o.alpha = true;
    return o;
}
HeicOptions Profiled(std::vector<uint8_t> icc) {
    HeicOptions o;
    o.icc = std::move(icc);
    return o;
}

// `scene` as a HEIC through libheif's own encoder, with the colours, turn, alpha and profile the
// options ask for.
std::vector<uint8_t> Heic(const Bitmap32& scene, const HeicOptions& o) {
    heif_context* context = heif_context_alloc();
    heif_image* image = nullptr;
    EXPECT_EQ(heif_image_create(scene.width(), scene.height(), heif_colorspace_RGB,
                                o.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &image).code,
              heif_error_Ok);
    const int channels = o.alpha ? 4 : 3;
    heif_image_add_plane(image, heif_channel_interleaved, scene.width(), scene.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < scene.height(); ++y) {
        for (int x = 0; x < scene.width(); ++x) {
            uint8_t* p = plane + y * stride + x * channels;
            const gfx::Pixel q = scene.at(x, y);
            p[0] = gfx::RedOf(q), p[1] = gfx::GreenOf(q), p[2] = gfx::BlueOf(q);
            if (o.alpha) p[3] = x == 0 && y == 0 ? 0 : 255;
        }
    }
    if (!o.icc.empty()) heif_image_set_raw_color_profile(image, "prof", o.icc.data(), o.icc.size());
    heif_encoder* encoder = nullptr;
    EXPECT_EQ(heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code, heif_error_Ok);
    heif_encoder_set_lossy_quality(encoder, 92);
    heif_encoder_set_parameter_string(encoder, "chroma", o.chroma == heif_chroma_444 ? "444" : "420");
    heif_encoding_options* options = heif_encoding_options_alloc();
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    if (o.nclx) {
        nclx->matrix_coefficients = o.nclx->matrix;
        nclx->full_range_flag = o.nclx->fullRange;
        // The encoder codes with the image's own colours and writes the options' into the file.
        heif_image_set_nclx_color_profile(image, nclx);
        options->output_nclx_profile = nclx;
        options->macOS_compatibility_workaround_no_nclx_profile = 0;
    }
    options->image_orientation = o.orientation;
    EXPECT_EQ(heif_context_encode_image(context, image, encoder, options, nullptr).code, heif_error_Ok);
    std::vector<uint8_t> bytes;
    heif_writer writer{1, [](heif_context*, const void* data, size_t size, void* out) {
                           auto* v = static_cast<std::vector<uint8_t>*>(out);
                           v->insert(v->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    EXPECT_EQ(heif_context_write(context, &writer, &bytes).code, heif_error_Ok);
    heif_nclx_color_profile_free(nclx);
    heif_encoding_options_free(options);
    heif_encoder_release(encoder);
    heif_image_release(image);
    heif_context_free(context);
    return bytes;
}

Bitmap32 DecodeJpeg(const std::vector<uint8_t>& jpeg) {
    const gfx::codec::DecodeResult d = gfx::codec::DecodePicture(jpeg, ".jpg");
    EXPECT_TRUE(d) << d.error();
    return d ? d->bitmap : Bitmap32();
}

TEST(PhotoToJpeg, PhotosInJpegsColoursGiveTheGeneralRoadsPictureTurnedAsTheFileAsks) {
    const struct {
        const char* name;
        int width, height;
        HeicOptions options;
    } kCases[] = {
        {"no colours named", 67, 43, {}},
        {"BT.601 full range named", 64, 48, Colours(heif_matrix_coefficients_ITU_R_BT_601_6, true)},
        {"BT.470 B/G full range named", 33, 18, Colours(heif_matrix_coefficients_ITU_R_BT_470_6_System_B_G, true)},
        {"coded 4:4:4", 40, 30, FullChroma()},
        {"turned a quarter", 61, 35, Turned(heif_orientation_rotate_90_cw)},
        {"mirrored", 50, 31, Turned(heif_orientation_flip_horizontally)},
        {"turned and mirrored", 45, 29, Turned(heif_orientation_rotate_90_cw_then_flip_horizontally)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> heic = Heic(Scene(c.width, c.height), c.options);
        const std::optional<gfx::codec::JpegPhoto> direct = PhotoToJpeg(heic, ".heic", {90, 0, 0, 0, {}});
        ASSERT_TRUE(direct);
        EXPECT_TRUE(direct->grey.empty());

        const gfx::codec::DecodeResult decoded = gfx::codec::DecodeAnyPicture(heic, ".heic");
        ASSERT_TRUE(decoded) << decoded.error();
        const Bitmap32 general = DecodeJpeg(gfx::codec::EncodeJpeg(decoded->bitmap, 90));
        const Bitmap32 straight = DecodeJpeg(direct->bytes);
        EXPECT_EQ(direct->width, general.width());
        EXPECT_EQ(direct->height, general.height());
        ASSERT_EQ(straight.width(), general.width());
        ASSERT_EQ(straight.height(), general.height());
        for (const double d : test_support::MeanDifference(general, straight)) EXPECT_LE(d, 1.5);
    }
}

TEST(PhotoToJpeg, TheLumaCopyForMeasuresIsThePhotosLumaAveragedOverSquares) {
    const Bitmap32 scene = Scene(400, 300);
    const std::optional<gfx::codec::JpegPhoto> direct = PhotoToJpeg(Heic(scene, {}), ".heic", {90, 0, 0, 64, {}});
    ASSERT_TRUE(direct);
    const Bitmap32& grey = direct->grey;
    // 400 / 64 gives squares of 6 pixels: 67 x 50.
    ASSERT_EQ(grey.width(), 67);
    ASSERT_EQ(grey.height(), 50);
    // In the ramp, the red corner, over the stripes and in the last, partial square.
    for (const auto& [gx, gy] : {std::pair{20, 2}, {2, 2}, {60, 45}, {66, 49}}) {
        SCOPED_TRACE(testing::Message() << gx << ", " << gy);
        double sum = 0;
        int n = 0;
        for (int y = gy * 6; y < std::min(300, gy * 6 + 6); ++y) {
            for (int x = gx * 6; x < std::min(400, gx * 6 + 6); ++x, ++n) {
                const gfx::Pixel p = scene.at(x, y);
                sum += 0.299 * gfx::RedOf(p) + 0.587 * gfx::GreenOf(p) + 0.114 * gfx::BlueOf(p);
            }
        }
        const gfx::Pixel g = grey.at(gx, gy);
        EXPECT_NEAR(gfx::RedOf(g), sum / n, 8);
        EXPECT_TRUE(gfx::RedOf(g) == gfx::GreenOf(g) && gfx::GreenOf(g) == gfx::BlueOf(g));
    }
}

TEST(PhotoToJpeg, TheFocusMeasureFindsInTheLumaCopyWhatItFindsInThePicture) {
    // The builder asks for a copy of about 512 pixels, more than the measure's own working size:
    // a copy smaller than that would average fine detail away before the measure sees it.
    // A plain picture with a coarse chequerboard in its bottom-right quarter.
    Bitmap32 scene(1024, 768, gfx::MakePixel(255, 120, 140, 110));
    for (int y = 384; y < 768; ++y) {
        for (int x = 512; x < 1024; ++x) {
            if ((x / 24 + y / 24) % 2) scene.at(x, y) = gfx::MakePixel(255, 240, 240, 230);
        }
    }
    const std::optional<gfx::codec::JpegPhoto> direct = PhotoToJpeg(Heic(scene, {}), ".heic", {90, 0, 0, 512, {}});
    ASSERT_TRUE(direct);
    const photoframe::PointF fromCopy = photoframe::FindFocus(direct->grey), fromPicture = photoframe::FindFocus(scene);
    // The busy quarter is bottom right.
    EXPECT_GT(fromPicture.x, 0.5);
    EXPECT_GT(fromPicture.y, 0.5);
    EXPECT_NEAR(fromCopy.x, fromPicture.x, 0.03);
    EXPECT_NEAR(fromCopy.y, fromPicture.y, 0.03);
}

TEST(PhotoToJpeg, PhotosTheGeneralRoadMustTakeAreLeftToIt) {
    const Bitmap32 scene = Scene(48, 32);
    const std::vector<uint8_t> plain = Heic(scene, {});
    gfx::codec::DecodeOptions small;
    small.maxPixels = 48 * 32 - 1;
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* ext;
        JpegPhotoWork work;
    } kCases[] = {
        {"transparent pixels", Heic(scene, Transparent()), ".heic", {90, 0, 0, 0, {}}},
        {"ICC profile", Heic(scene, Profiled(SrgbProfile())), ".heic", {90, 0, 0, 0, {}}},
        {"BT.709 matrix", Heic(scene, Colours(heif_matrix_coefficients_ITU_R_BT_709_5, true)), ".heic", {90, 0, 0, 0, {}}},
        {"limited range", Heic(scene, Colours(heif_matrix_coefficients_ITU_R_BT_601_6, false)), ".heic", {90, 0, 0, 0, {}}},
        {"wider than the fit", plain, ".heic", {90, 47, 100, 0, {}}},
        {"taller than the fit", plain, ".heic", {90, 100, 31, 0, {}}},
        {"more pixels than allowed", plain, ".heic", {90, 0, 0, 0, small}},
        {"damaged", std::vector<uint8_t>(plain.begin(), plain.begin() + ptrdiff_t(plain.size() / 2)), ".heic", {90, 0, 0, 0, {}}},
        {"a JPEG", gfx::codec::EncodeJpeg(scene, 90), ".jpg", {90, 0, 0, 0, {}}},
        {"empty", {}, ".heic", {90, 0, 0, 0, {}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(PhotoToJpeg(c.bytes, c.ext, c.work));
    }
    // The fit box the photo just fits is no reason to leave it; a turned photo is measured upright.
    EXPECT_TRUE(PhotoToJpeg(plain, ".heic", {90, 48, 32, 0, {}}));
    const std::vector<uint8_t> turned = Heic(scene, Turned(heif_orientation_rotate_90_cw));
    EXPECT_TRUE(PhotoToJpeg(turned, ".heic", {90, 32, 48, 0, {}}));
    EXPECT_FALSE(PhotoToJpeg(turned, ".heic", {90, 48, 32, 0, {}}));
}

}  // namespace
