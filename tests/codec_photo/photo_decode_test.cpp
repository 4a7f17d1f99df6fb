// The phone and camera formats behind DecodeAnyPicture: each decodes to its source's size and
// colours, keeps its transparency, turns by its orientation, converts its colour profile, refuses
// sizes above the limit and damaged files with a message, and the right decoder is chosen.

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/codec/jpeg_encoder.h"
#include "gfx/codec/photo/photo_decode.h"
#include "gfx/codec/png_encoder.h"
#include "tests/support/exif_jpeg.h"
#include "tests/support/file_bytes.h"
#include "tests/support/pixel_difference.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace {

using gfx::Bitmap32;
using gfx::codec::DecodeAnyPicture;
using gfx::codec::PhotoFormat;
using test_support::Quote;
using test_support::RunCommand;
using test_support::Slurp;
using test_support::Spill;

constexpr int kWidth = 64, kHeight = 48;

// Four flat quadrants of distinct colours; with `alpha`, the bottom-right one is transparent.
Bitmap32 Quadrants(bool alpha) {
    Bitmap32 b(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const bool right = x >= kWidth / 2, bottom = y >= kHeight / 2;
            gfx::Pixel p = !right && !bottom ? gfx::MakePixel(255, 200, 60, 40)
                           : right && !bottom ? gfx::MakePixel(255, 50, 160, 70)
                           : !right           ? gfx::MakePixel(255, 40, 70, 190)
                                              : gfx::MakePixel(255, 220, 210, 90);
            if (alpha && right && bottom) p = 0;
            b.at(x, y) = p;
        }
    }
    return b;
}

struct Encoding {
    const char* name;
    const char* file;     // written by the command
    const char* command;  // {in} and {out} are replaced
    PhotoFormat format;
    bool alpha;           // the source has a transparent quadrant that must stay transparent
    double bound;         // mean difference per channel allowed
};

// Lossy encoders at high quality keep flat areas within a few levels; the bound leaves room for
// the blur at the quadrants' edges and chroma subsampling.
const Encoding kEncodings[] = {
    {"HEIC", "p.heic", "heif-enc -q 90 -o {out} {in}", PhotoFormat::kHeif, false, 6},
    {"HEIC with alpha", "a.heic", "heif-enc -q 90 -o {out} {in}", PhotoFormat::kHeif, true, 6},
    {"AVIF", "p.avif", "convert {in} -quality 90 {out}", PhotoFormat::kHeif, false, 6},
    {"WebP lossy", "p.webp", "cwebp -quiet -q 95 {in} -o {out}", PhotoFormat::kWebp, false, 6},
    {"WebP lossless with alpha", "a.webp", "cwebp -quiet -lossless -exact {in} -o {out}", PhotoFormat::kWebp, true, 0},
    {"JPEG XL", "p.jxl", "cjxl -q 90 {in} {out}", PhotoFormat::kJpegXl, false, 6},
    {"JPEG XL lossless with alpha", "a.jxl", "cjxl -d 0 {in} {out}", PhotoFormat::kJpegXl, true, 0},
};

std::string Replace(std::string text, const std::string& key, const std::string& value) {
    for (size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
    return text;
}

class PhotoDecode : public ::testing::Test {
protected:
    // The source written as PNG, encoded by the command; the encoded file's bytes.
    std::vector<uint8_t> Encode(const Encoding& e) {
        const std::filesystem::path in = dir_ / (std::string(e.file) + ".png"), out = dir_ / e.file;
        Spill(in, gfx::codec::EncodePng(Quadrants(e.alpha), gfx::codec::PngChannels::kRgba));
        const std::string command = Replace(Replace(e.command, "{in}", Quote(in)), "{out}", Quote(out));
        const test_support::Ran r = RunCommand(command);
        EXPECT_EQ(r.status, 0) << command << "\n" << r.output;
        return Slurp(out);
    }
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

    test_support::TempDir dir_{"photo-decode"};
};

TEST_F(PhotoDecode, EveryFormatDecodesToItsSourceSizeColoursAndTransparency) {
    for (const Encoding& e : kEncodings) {
        SCOPED_TRACE(e.name);
        const std::vector<uint8_t> bytes = Encode(e);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(gfx::codec::SniffPhotoFormat(bytes), e.format);
        const gfx::codec::DecodeResult decoded = DecodeAnyPicture(bytes, std::filesystem::path(e.file).extension().string());
        ASSERT_TRUE(decoded) << decoded.error();
        const Bitmap32& b = decoded->bitmap;
        ASSERT_EQ(b.width(), kWidth);
        ASSERT_EQ(b.height(), kHeight);
        EXPECT_EQ(decoded->fullWidth, kWidth);
        const Bitmap32 source = Quadrants(e.alpha);
        for (const double d : test_support::MeanDifference(source, b)) EXPECT_LE(d, e.bound);
        // Inside the quadrants (away from edges the codecs blur), transparency is kept exactly and
        // transparent pixels carry no colour.
        EXPECT_EQ(gfx::AlphaOf(b.at(8, 8)), 255);
        const gfx::Pixel corner = b.at(kWidth - 8, kHeight - 8);
        EXPECT_EQ(e.alpha ? corner : gfx::AlphaOf(corner), e.alpha ? 0u : 255u);
    }
}

TEST_F(PhotoDecode, SizesAboveTheLimitAndDamagedFilesFailWithTheirReason) {
    for (const Encoding& e : kEncodings) {
        SCOPED_TRACE(e.name);
        const std::vector<uint8_t> bytes = Encode(e);
        const std::string ext = std::filesystem::path(e.file).extension().string();
        const std::string name = gfx::codec::PhotoFormatName(e.format);

        gfx::codec::DecodeOptions small;
        small.maxPixels = uint64_t(kWidth) * kHeight - 1;
        const gfx::codec::DecodeResult tooBig = DecodeAnyPicture(bytes, ext, small);
        ASSERT_FALSE(tooBig);
        EXPECT_EQ(tooBig.error(), name + ": the picture declares 64 x 48 pixels, more than the 3071 allowed");

        for (const size_t keep : {bytes.size() / 2, size_t(24)}) {
            const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + ptrdiff_t(keep));
            const gfx::codec::DecodeResult damaged = DecodeAnyPicture(cut, ext);
            EXPECT_FALSE(damaged) << keep << " bytes kept";
            EXPECT_TRUE(damaged.error().starts_with(name + ": ")) << damaged.error();
        }
    }
}

TEST_F(PhotoDecode, WebpExifOrientationTurnsThePictureUpright) {
    const std::vector<uint8_t> plain = Encode(kEncodings[4]);  // lossless, so corners compare exactly
    Spill(Path("plain.webp"), plain);
    Spill(Path("turn.exif"), test_support::OrientationTiff(6));
    const test_support::Ran r = RunCommand("webpmux -set exif " + Quote(Path("turn.exif")) + " " +
                                           Quote(Path("plain.webp")) + " -o " + Quote(Path("turned.webp")));
    ASSERT_EQ(r.status, 0) << r.output;
    const gfx::codec::DecodeResult d = DecodeAnyPicture(Slurp(Path("turned.webp")), ".webp");
    ASSERT_TRUE(d) << d.error();
    // Orientation 6: the stored picture turns 90 degrees clockwise, so its top-left quadrant ends
    // up top-right and its bottom-left one top-left.
    ASSERT_EQ(d->bitmap.width(), kHeight);
    ASSERT_EQ(d->bitmap.height(), kWidth);
    const Bitmap32 source = Quadrants(true);
    EXPECT_EQ(d->bitmap.at(kHeight - 4, 4), source.at(4, 4));
    EXPECT_EQ(d->bitmap.at(4, 4), source.at(4, kHeight - 4));
}

// An RGB profile with sRGB's primaries but linear tone curves: a stored 128 is half the light,
// which sRGB writes as about 188.
std::vector<uint8_t> LinearProfile() {
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> icc(size);
    cmsSaveProfileToMem(profile, icc.data(), &size);
    cmsCloseProfile(profile);
    cmsFreeToneCurve(linear);
    return icc;
}

TEST_F(PhotoDecode, EmbeddedColourProfilesAreConvertedToSrgb) {
    Spill(Path("grey.png"), gfx::codec::EncodePng(Bitmap32(16, 16, gfx::MakePixel(255, 128, 128, 128)),
                                                  gfx::codec::PngChannels::kRgb));
    Spill(Path("linear.icc"), LinearProfile());
    ASSERT_EQ(RunCommand("cwebp -quiet -lossless " + Quote(Path("grey.png")) + " -o " + Quote(Path("grey.webp"))).status, 0);
    const test_support::Ran r = RunCommand("webpmux -set icc " + Quote(Path("linear.icc")) + " " + Quote(Path("grey.webp")) +
                                           " -o " + Quote(Path("profiled.webp")));
    ASSERT_EQ(r.status, 0) << r.output;
    const gfx::codec::DecodeResult plain = DecodeAnyPicture(Slurp(Path("grey.webp")), ".webp");
    const gfx::codec::DecodeResult profiled = DecodeAnyPicture(Slurp(Path("profiled.webp")), ".webp");
    ASSERT_TRUE(plain && profiled) << plain.error() << profiled.error();
    EXPECT_EQ(gfx::RedOf(plain->bitmap.at(3, 3)), 128);
    EXPECT_NEAR(gfx::RedOf(profiled->bitmap.at(3, 3)), 188, 2);
    EXPECT_NEAR(gfx::BlueOf(profiled->bitmap.at(3, 3)), 188, 2);
}

TEST_F(PhotoDecode, AnimatedWebpGivesEveryFrameWithItsDuration) {
    const gfx::Pixel red = gfx::MakePixel(255, 255, 0, 0), blue = gfx::MakePixel(255, 0, 0, 255);
    Spill(Path("f1.png"), gfx::codec::EncodePng(Bitmap32(20, 10, red), gfx::codec::PngChannels::kRgb));
    Spill(Path("f2.png"), gfx::codec::EncodePng(Bitmap32(20, 10, blue), gfx::codec::PngChannels::kRgb));
    const test_support::Ran r = RunCommand("img2webp -loop 0 -lossless -d 100 " + Quote(Path("f1.png")) + " -d 250 " +
                                           Quote(Path("f2.png")) + " -o " + Quote(Path("anim.webp")));
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<uint8_t> bytes = Slurp(Path("anim.webp"));
    EXPECT_TRUE(gfx::codec::IsAnimatedPhoto(bytes));
    EXPECT_FALSE(gfx::codec::IsAnimatedPhoto(Encode(kEncodings[3])));

    std::vector<std::pair<gfx::Pixel, int>> frames;
    const auto info = gfx::codec::DecodeAnimation(bytes, {}, [&](const Bitmap32& frame, int ms) {
        frames.emplace_back(frame.at(10, 5), ms);
    });
    ASSERT_TRUE(info) << info.error();
    EXPECT_EQ(info->width, 20);
    EXPECT_EQ(info->frames, 2);
    EXPECT_EQ(frames, (std::vector<std::pair<gfx::Pixel, int>>{{red, 100}, {blue, 250}}));
    // Where one picture is wanted, the first frame stands for the animation.
    const gfx::codec::DecodeResult first = DecodeAnyPicture(bytes, ".webp");
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(first->bitmap.at(10, 5), red);
}

TEST(PhotoFormats, TheDecoderIsChosenByExtensionAndSignature) {
    const std::vector<uint8_t> heic = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'};
    const std::vector<uint8_t> avif = {0, 0, 0, 20, 'f', 't', 'y', 'p', 'a', 'v', 'i', 'f', 0, 0, 0, 0, 'm', 'i', 'f', '1'};
    const std::vector<uint8_t> mp4 = {0, 0, 0, 20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm', 0, 0, 0, 0, 'm', 'p', '4', '1'};
    const std::vector<uint8_t> webp = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '};
    const std::vector<uint8_t> jxl = {0xFF, 0x0A, 0, 0};
    const std::vector<uint8_t> jxlBox = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    const std::vector<uint8_t> jpeg = gfx::codec::EncodeJpeg(Bitmap32(8, 8), 80);
    const std::vector<uint8_t> noise = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const std::vector<uint8_t>* bytes;
        const char* ext;
        PhotoFormat expected;
    };
    const Case cases[] = {
        {&heic, ".heic", PhotoFormat::kHeif},   {&heic, ".jpg", PhotoFormat::kHeif},   // renamed photo
        {&avif, ".AVIF", PhotoFormat::kHeif},   {&mp4, ".heic", PhotoFormat::kHeif},   // no known signature: the extension
        {&mp4, ".mp4", PhotoFormat::kNone},     {&webp, "", PhotoFormat::kWebp},
        {&jxl, ".png", PhotoFormat::kJpegXl},   {&jxlBox, ".jxl", PhotoFormat::kJpegXl},
        {&jpeg, ".heic", PhotoFormat::kNone},   // a JPEG named .heic goes to the JPEG decoder
        {&noise, ".webp", PhotoFormat::kWebp},  {&noise, ".jpg", PhotoFormat::kNone},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gfx::codec::ChoosePhotoFormat(*c.bytes, c.ext), c.expected) << c.ext << " " << int(c.expected);
    }
    // Such a misnamed JPEG decodes as the JPEG it is.
    const gfx::codec::DecodeResult d = DecodeAnyPicture(jpeg, ".heic");
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->format, gfx::codec::PictureFormat::kJpeg);
}

}  // namespace
