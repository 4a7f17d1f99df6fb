// Which decoder a file reaches: by extension when the bytes agree, by signature when they do not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures.h"
#include "gfx/codec/decode.h"

using namespace std::string_view_literals;

namespace {

using gfx::codec::DecodePicture;
using gfx::codec::FormatFromExtension;
using gfx::codec::PictureFormat;
using gfx::codec::SniffFormat;

// A leading dot is optional and case is ignored, but ".jpgx" and "..png" fail, so the rest of the
// extension must match exactly.
TEST(Formats, ExtensionsNameTheirFormatInAnyCase) {
    const std::pair<const char*, PictureFormat> cases[] = {
        {".jpg", PictureFormat::kJpeg},  {"JPEG", PictureFormat::kJpeg},    {".Jpe", PictureFormat::kJpeg},
        {".JFIF", PictureFormat::kJpeg}, {".png", PictureFormat::kPng},     {".TIF", PictureFormat::kTiff},
        {"tiff", PictureFormat::kTiff},  {".Gif", PictureFormat::kGif},     {".bmp", PictureFormat::kBmp},
        {".DIB", PictureFormat::kBmp},   {".rle", PictureFormat::kBmp},     {".ico", PictureFormat::kIcon},
        {".cur", PictureFormat::kIcon},  {".WMF", PictureFormat::kMetafile}, {".emf", PictureFormat::kMetafile},
        {"", PictureFormat::kUnknown},   {".", PictureFormat::kUnknown},    {".jpgx", PictureFormat::kUnknown},
        {".txt", PictureFormat::kUnknown}, {"..png", PictureFormat::kUnknown},
    };
    for (const auto& [ext, format] : cases) EXPECT_EQ(FormatFromExtension(ext), format) << ext;
}

TEST(Formats, SignaturesNameTheirFormat) {
    using Bytes = std::vector<uint8_t>;
    // Literals with the sv suffix keep their embedded zero bytes; a plain literal would stop at
    // the first one.
    auto bytes = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
    // "BM", twelve zero bytes, then '(' (40) at byte 14; changing that byte to 41 makes sniffing
    // fail, so the sniffer checks it as well as "BM".
    Bytes bmp = bytes("BM\0\0\0\0\0\0\0\0\0\0\0\0(\0\0\0"sv);
    Bytes bmpOddHeader = bmp;
    bmpOddHeader[14] = 41;
    // The EMF case is 44 bytes with 1 as its first byte and " EMF" at offset 40, so the sniffer
    // must look at least 44 bytes in.
    Bytes emf(44, 0);
    emf[0] = 1;
    std::copy_n(" EMF", 4, emf.begin() + 40);
    const std::pair<Bytes, PictureFormat> cases[] = {
        {bytes("\xFF\xD8\xFF\xE0"), PictureFormat::kJpeg},
        {bytes("\x89PNG\r\n\x1A\n"), PictureFormat::kPng},
        {bytes("II*\0"sv), PictureFormat::kTiff},
        {bytes("MM\0*"sv), PictureFormat::kTiff},
        {bytes("GIF87a"), PictureFormat::kGif},
        {bytes("GIF89a"), PictureFormat::kGif},
        {bmp, PictureFormat::kBmp},
        {bmpOddHeader, PictureFormat::kUnknown},  // "BM" alone is not enough
        {bytes("\0\0\1\0\1\0"sv), PictureFormat::kIcon},
        {bytes("\xD7\xCD\xC6\x9A"), PictureFormat::kMetafile},
        {emf, PictureFormat::kMetafile},
        {bytes("\xFF\xD8"), PictureFormat::kUnknown},  // too short to tell
        {bytes("GIF90a"), PictureFormat::kUnknown},
        {Bytes{}, PictureFormat::kUnknown},
    };
    for (const auto& [b, format] : cases) {
        EXPECT_EQ(SniffFormat(b), format) << std::string(b.begin(), b.end());
    }
}

// One decode through DecodePicture: the fixture, the extension hint passed with its bytes, the
// format expected and, for a failure, a part of the message.
struct Choice {
    const char* file;
    const char* hint;
    PictureFormat decodedAs;  // kUnknown: the decode fails
    const char* error;        // part of the message when it fails
};

TEST(Formats, SignatureOverridesAnExtensionThatLies) {
    const Choice cases[] = {
        {"png_rgb8.png", ".jpg", PictureFormat::kPng, ""},
        {"jpeg_420.jpg", ".GIF", PictureFormat::kJpeg, ""},
        {"gif_87a.gif", ".xyz", PictureFormat::kGif, ""},
        {"tiff_strips_lzw.tif", "", PictureFormat::kTiff, ""},
        {"bmp_24_v3.bmp", ".png", PictureFormat::kBmp, ""},
        // A packed DIB has no signature: only its extension finds the decoder.
        {"bmp_packed.dib", ".dib", PictureFormat::kBmp, ""},
        {"bmp_packed.dib", ".xyz", PictureFormat::kUnknown, "unsupported format (extension \".xyz\")"},
        {"bmp_packed.dib", ".png", PictureFormat::kUnknown, "PNG: "},
    };
    for (const Choice& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as " + c.hint);
        // The fixture is read as bytes and decoded with the hint, so only the bytes and the hint
        // decide the format, not the file's real name.
        const auto bytes = codec_test::ReadBytes(codec_test::Fixture(c.file));
        const auto result = DecodePicture(bytes, c.hint);
        // A decodedAs of kUnknown marks a decode expected to fail; the error then must contain
        // c.error.
        if (c.decodedAs == PictureFormat::kUnknown) {
            ASSERT_FALSE(result.ok());
            EXPECT_THAT(result.error(), testing::HasSubstr(c.error));
        } else {
            ASSERT_TRUE(result.ok()) << result.error();
            EXPECT_EQ(result->format, c.decodedAs);
        }
    }
}

TEST(Formats, EmptyInputAndUnknownFilesFailWithAMessage) {
    // Empty input fails with its own message, before the extension is considered.
    EXPECT_EQ(DecodePicture({}, ".png").error(), "the picture file is empty");
    const std::vector<uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    // The unsupported-format message names the extension only when one was given.
    EXPECT_EQ(DecodePicture(text, ".txt").error(), "unsupported format (extension \".txt\")");
    EXPECT_EQ(DecodePicture(text, "").error(), "unsupported format");
}

#ifndef _WIN32
// On builds other than Windows, an icon with a valid signature and extension still fails, with a
// message naming ICO.
TEST(Formats, IconsAndMetafilesNeedTheWindowsBuild) {
    const std::vector<uint8_t> icon = {0, 0, 1, 0, 1, 0, 16, 16, 0, 0};
    const auto result = DecodePicture(icon, ".ico");
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), "ICO: unsupported format in this build");
}
#endif

TEST(Formats, FileErrorsNameTheFile) {
    // The path need not exist: the error must carry the file name ahead of the cause.
    const auto result = gfx::codec::DecodePictureFile(codec_test::Fixture("no-such-picture.png"));
    ASSERT_FALSE(result.ok());
    EXPECT_THAT(result.error(), testing::HasSubstr("no-such-picture.png: cannot read the file"));
}

}  // namespace
