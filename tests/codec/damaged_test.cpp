// Damaged files fail with a message and never crash: truncated data, sizes that disagree with the
// data, declared sizes far above the limit. Run under the sanitizers, these also prove that no
// decoder reads or writes outside its buffers.
#include <functional>
#include <random>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include "fixtures.h"
#include "gfx/codec/decode.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Mutation = std::function<void(Bytes&)>;

// Writes the low 16 bits of v little-endian at `at`. The .at() calls throw std::out_of_range for a
// buffer too short to hold them.
void PutLe16(Bytes& b, size_t at, uint32_t v) {
    b.at(at) = uint8_t(v);
    b.at(at + 1) = uint8_t(v >> 8);
}
// Low half first: 0x12345678 becomes the bytes 78 56 34 12.
void PutLe32(Bytes& b, size_t at, uint32_t v) {
    PutLe16(b, at, v & 0xFFFF);
    PutLe16(b, at + 2, v >> 16);
}
// Big-endian, the order JPEG and PNG headers use: 0x1234 becomes 12 34.
void PutBe16(Bytes& b, size_t at, uint32_t v) {
    b.at(at) = uint8_t(v >> 8);
    b.at(at + 1) = uint8_t(v);
}
void PutBe32(Bytes& b, size_t at, uint32_t v) {
    PutBe16(b, at, v >> 16);
    PutBe16(b, at + 2, v & 0xFFFF);
}
// Reads four bytes little-endian. The top byte is widened to uint32_t before the shift by 24,
// since as an int a byte of 0x80 or more would not fit.
uint32_t Le32(const Bytes& b, size_t at) { return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | uint32_t(b.at(at + 3)) << 24; }

Mutation KeepFirst(size_t n) {
    return [n](Bytes& b) { b.resize(std::min(n, b.size())); };
}
// Keeps the given share of the file, rounded down: 0.5 of 1001 bytes keeps 500.
Mutation KeepFraction(double f) {
    return [f](Bytes& b) { b.resize(size_t(double(b.size()) * f)); };
}

// JPEG: the frame header's height and width (SOF0..SOF2).
Mutation JpegSize(uint32_t w, uint32_t h) {
    // Finds the first SOF0, SOF1 or SOF2 marker after the start marker. The segment length and
    // precision fill the three bytes after it, so height sits at i+5 and width at i+7, both
    // big-endian.
    return [w, h](Bytes& b) {
        // The bound i + 9 < size keeps the width's second byte at i+8 inside the buffer.
        for (size_t i = 2; i + 9 < b.size(); ++i) {
            if (b[i] == 0xFF && b[i + 1] >= 0xC0 && b[i + 1] <= 0xC2) {
                PutBe16(b, i + 5, h);
                PutBe16(b, i + 7, w);
                return;
            }
        }
        // FAIL records the missing frame header and returns from the lambda, leaving the bytes
        // unchanged.
        FAIL() << "no frame header";
    };
}

// PNG: IHDR's width and height, with its CRC made right again so the size itself is what fails.
Mutation PngSize(uint32_t w, uint32_t h) {
    // After the 8-byte signature and the chunk's length, "IHDR" starts at 12, width at 16 and
    // height at 20. The CRC at 29 covers the 17 bytes of type and data, so it must be recomputed
    // after the size changes.
    return [w, h](Bytes& b) {
        PutBe32(b, 16, w);
        PutBe32(b, 20, h);
        PutBe32(b, 29, uint32_t(crc32(0, b.data() + 12, 17)));
    };
}

// TIFF (little-endian): IFD0's entry for the tag becomes one LONG value.
Mutation TiffTag(uint16_t tag, uint32_t value) {
    // Only little-endian files are handled, and IFD0's offset is at 4. Each 12-byte entry holds
    // tag, type, count and value; type 4 (LONG) with count 1 puts the value in the entry itself.
    return [tag, value](Bytes& b) {
        ASSERT_EQ(b.at(0), 'I');
        const size_t ifd = Le32(b, 4);
        const size_t count = b.at(ifd) | b.at(ifd + 1) << 8;
        for (size_t i = 0; i < count; ++i) {
            const size_t e = ifd + 2 + 12 * i;
            if ((b.at(e) | b.at(e + 1) << 8) != tag) continue;
            PutLe16(b, e + 2, 4);
            PutLe32(b, e + 4, 1);
            PutLe32(b, e + 8, value);
            return;
        }
        FAIL() << "no tag " << tag;
    };
}

Mutation Le16At(size_t at, uint32_t v) {
    return [at, v](Bytes& b) { PutLe16(b, at, v); };
}
Mutation Le32At(size_t at, uint32_t v) {
    return [at, v](Bytes& b) { PutLe32(b, at, v); };
}
// Applies a, then b, to the same buffer, so two fields can be damaged together, as width and
// height are.
Mutation Then(Mutation a, Mutation b) {
    return [a, b](Bytes& bytes) {
        a(bytes);
        b(bytes);
    };
}

struct Damage {
    const char* what;
    const char* file;
    Mutation mutate;
    const char* error;  // part of the message; nullptr: the file still decodes
};

// Byte offsets in a BMP with an info header of 40 bytes or more: the pixel-data offset at 10,
// width at 18, height at 22, bits per pixel at 28 and colours used at 46.
constexpr size_t kBmpWidth = 18, kBmpHeight = 22, kBmpBitsOffset = 10, kBmpDepth = 28, kBmpColours = 46;
// TIFF tag numbers of ImageWidth and ImageLength.
constexpr uint16_t kTiffWidth = 256, kTiffLength = 257;
constexpr uint32_t kHuge = 100000;
// Message parts shared by several entries: kTooBig where a declared size exceeds the allowed
// pixels, kCannotHold where a JPEG declares 16000 x 8000 for its small data.
const char* const kTooBig = "allowed";
const char* const kCannotHold = "bytes of data can hold";

// Each entry names the damage, the fixture and the message part expected. A null error means the
// file must still decode to a non-empty bitmap, as for the GIF with a huge logical screen or the
// BMP whose palette claims 2^32-1 colours.
const Damage kDamage[] = {
    {"JPEG start marker only", "jpeg_420.jpg", KeepFirst(2), "JPEG: "},
    {"JPEG cut in half", "jpeg_420.jpg", KeepFraction(0.5), "ends before the picture does"},
    {"progressive JPEG cut in half", "jpeg_progressive.jpg", KeepFraction(0.5), "ends before the picture does"},
    {"JPEG declaring 65500 x 65500", "jpeg_420.jpg", JpegSize(65500, 65500), kTooBig},
    {"JPEG declaring 16000 x 8000", "jpeg_420.jpg", JpegSize(16000, 8000), kCannotHold},
    {"progressive JPEG declaring 16000 x 8000", "jpeg_progressive.jpg", JpegSize(16000, 8000), kCannotHold},
    {"JPEG twice as wide as its data", "jpeg_444.jpg", JpegSize(134, 45), "ends before the picture does"},
    {"JPEG of width 0", "jpeg_420.jpg", JpegSize(0, 45), "JPEG: "},

    {"PNG signature only", "png_rgba8.png", KeepFirst(8), "PNG: "},
    {"PNG cut inside its data", "png_rgba8.png", KeepFraction(0.6), "PNG: "},
    {"PNG declaring 100000 x 100000", "png_rgb8.png", PngSize(kHuge, kHuge), kTooBig},
    {"PNG twice as wide as its data", "png_rgb8.png", PngSize(134, 45), "PNG: "},
    {"PNG of width 0", "png_rgb8.png", PngSize(0, 45), "PNG: "},
    {"PNG with a damaged data chunk", "png_rgb8.png", [](Bytes& b) { b.at(b.size() / 2) ^= 0x55; }, "PNG: "},

    {"TIFF header only", "tiff_strips_lzw.tif", KeepFirst(8), "TIFF: "},
    {"TIFF declaring 100000 x 100000", "tiff_strips_lzw.tif",
     Then(TiffTag(kTiffWidth, kHuge), TiffTag(kTiffLength, kHuge)), kTooBig},
    {"TIFF twice as tall as its strips", "tiff_strips_none.tif", TiffTag(kTiffLength, 90), "TIFF: "},
    {"TIFF with tiles cut off", "tiff_tiles_deflate.tif",
     [](Bytes& b) { std::fill(b.begin() + 8, b.begin() + std::ptrdiff_t(b.size() / 3), uint8_t(0)); }, "TIFF: "},

    {"GIF signature only", "gif_87a.gif", KeepFirst(6), "GIF: "},
    {"GIF cut inside its first frame", "gif_87a.gif", KeepFraction(0.5), "GIF: "},
    // The canvas covers the frames that exist, not a logical screen far larger than them.
    {"GIF screen of 65535 x 65535", "gif_87a.gif", Then(Le16At(6, 65535), Le16At(8, 65535)), nullptr},

    {"BMP file header only", "bmp_24_v3.bmp", KeepFirst(14), "BMP: the file ends inside its header"},
    {"BMP cut inside its rows", "bmp_24_v3.bmp", KeepFraction(0.7), "BMP: the file is shorter than its pixel rows"},
    {"BMP declaring 100000 x 100000", "bmp_24_v3.bmp", Then(Le32At(kBmpWidth, kHuge), Le32At(kBmpHeight, kHuge)),
     kTooBig},
    {"BMP twice as wide as its rows", "bmp_8.bmp", Le32At(kBmpWidth, 134), "shorter than its pixel rows"},
    {"BMP of height -2^31", "bmp_24_v3.bmp", Le32At(kBmpHeight, 0x80000000u), kTooBig},
    {"BMP of negative width", "bmp_24_v3.bmp", Le32At(kBmpWidth, uint32_t(-67)), "BMP: the picture declares"},
    {"BMP rows beyond the file", "bmp_24_v3.bmp", Le32At(kBmpBitsOffset, 0x7FFFFFFF), "starts beyond the end"},
    {"BMP of 7 bits per pixel", "bmp_24_v3.bmp", Le16At(kBmpDepth, 7), "unsupported bit depth 7"},
    {"BMP palette claiming 2^32-1 colours", "bmp_8.bmp", Le32At(kBmpColours, 0xFFFFFFFFu), nullptr},
    {"RLE8 cut inside its runs", "bmp_rle8.bmp", KeepFraction(0.7), "run-length data ends"},
    {"RLE4 cut inside its runs", "bmp_rle4.bmp", KeepFraction(0.5), "run-length data ends"},
    {"RLE rows claiming to run top-down", "bmp_rle8_hand.bmp", Le32At(kBmpHeight, uint32_t(-45)), "top-down"},
};

class Damaged : public testing::TestWithParam<Damage> {};

// Reads the fixture, damages it in memory and decodes it with default options under the fixture's
// own extension, e.g. ".jpg".
TEST_P(Damaged, FailsWithAMessage) {
    const Damage& d = GetParam();
    Bytes bytes = codec_test::ReadBytes(codec_test::Fixture(d.file));
    ASSERT_FALSE(bytes.empty());
    d.mutate(bytes);
    const std::string ext = std::filesystem::path(d.file).extension().string();
    const auto result = gfx::codec::DecodePicture(bytes, ext);
    if (!d.error) {
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_FALSE(result->bitmap.empty());
        return;
    }
    // The streamed size is evaluated only when the assertion fails, that is, when the result holds
    // a picture, so the dereference has a value to read.
    ASSERT_FALSE(result.ok()) << "decoded " << result->bitmap.width() << "x" << result->bitmap.height();
    EXPECT_THAT(result.error(), testing::HasSubstr(d.error));
}

// Builds a test name from the description by turning every character other than a letter or digit
// into an underscore: "JPEG cut in half" becomes JPEG_cut_in_half.
INSTANTIATE_TEST_SUITE_P(Files, Damaged, testing::ValuesIn(kDamage), [](const testing::TestParamInfo<Damage>& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});

// Seeded random damage to every format: whatever comes out is a clean result, and a picture that
// still decodes has the size it reports.
TEST(DamagedSweep, RandomDamageGivesCleanResults) {
    // These files reach most decoder paths: progressive and YCCK JPEG, interlaced PNG, LZW,
    // JPEG-coded and fax TIFF, an animated GIF and run-length BMP.
    const char* const files[] = {
        "jpeg_420.jpg", "jpeg_progressive.jpg", "jpeg_ycck.jpg", "jpeg_exif_6.jpg", "png_rgba16_interlaced.png",
        "png_p4.png", "tiff_strips_lzw.tif", "tiff_tiles_jpeg.tif", "tiff_g4.tif", "tiff_fax2tiff_g3.tif",
        "tiff_palette.tif", "gif_anim.gif", "gif_interlaced.gif", "bmp_rle4.bmp", "bmp_rle8.bmp", "bmp_16_565.bmp",
        "bmp_8_core.bmp", "bmp_32_alpha.bmp",
    };
    gfx::codec::DecodeOptions options;
    // The limit is 1 << 20 = 1048576 pixels, so a flipped size field never leads to a large
    // allocation.
    options.maxPixels = 1 << 20;  // damaged sizes stay cheap
    // The fixed seed makes every run damage the same bytes, so a failure repeats.
    std::mt19937 random(20240611);
    for (const char* file : files) {
        const Bytes original = codec_test::ReadBytes(codec_test::Fixture(file));
        ASSERT_FALSE(original.empty()) << file;
        const std::string ext = std::filesystem::path(file).extension().string();
        // The 48 rounds per file cycle through three kinds of damage. Rounds 0, 3, 6 and so on cut
        // the file; 1, 4, 7 flip bytes within the first 256; 2, 5, 8 flip bytes anywhere.
        for (int round = 0; round < 48; ++round) {
            Bytes bytes = original;
            if (round % 3 == 0) {
                // Cuts the file to a random length from zero up to one byte short of the original.
                bytes.resize(size_t(random() % original.size()));
            } else {
                // Headers matter most: half the flips land in the first 256 bytes.
                const int flips = 1 + int(random() % 4);
                for (int i = 0; i < flips; ++i) {
                    const size_t span = round % 3 == 1 ? std::min<size_t>(256, bytes.size()) : bytes.size();
                    // XOR with a value from 1 to 255 always changes the byte, though two flips may
                    // hit the same byte.
                    bytes[random() % span] ^= uint8_t(1 + random() % 255);
                }
            }
            const auto result = gfx::codec::DecodePicture(bytes, ext, options);
            // A success must report a non-empty picture whose width equals its full width; the
            // height is not compared.
            if (result.ok()) {
                EXPECT_FALSE(result->bitmap.empty()) << file << " round " << round;
                EXPECT_EQ(result->bitmap.width(), result->fullWidth) << file << " round " << round;
            } else {
                EXPECT_FALSE(result.error().empty()) << file << " round " << round;
            }
        }
    }
}

}  // namespace
