/*
 * Picks a decoder for a picture's bytes and runs it. ChooseFormat weighs the extension against the
 * leading bytes, and DecodePicture looks the chosen format up in a table of decoder functions.
 * DecodePictureFile reads the file first and puts its path in front of errors. The file also holds
 * the two size checks decoders run before allocating: one against the pixel limit, one against how
 * far the file's data could decompress.
 */
#include "gfx/codec/decode.h"

#include <array>

#include "gfx/codec/byte_source.h"
#include "gfx/codec/decoders.h"

namespace gfx::codec {

namespace {

using Decoder = DecodeResult (*)(detail::Bytes, const DecodeOptions&);

// Adapts the system decoder to the Decoder signature the table needs, with the format fixed.
DecodeResult DecodeIcon(detail::Bytes bytes, const DecodeOptions& options) {
    return detail::DecodeWithSystem(bytes, PictureFormat::kIcon, options);
}
DecodeResult DecodeMetafile(detail::Bytes bytes, const DecodeOptions& options) {
    return detail::DecodeWithSystem(bytes, PictureFormat::kMetafile, options);
}

struct DecoderEntry {
    PictureFormat format;
    Decoder decode;
};
// Looked up by format, so the order of entries does not matter; kUnknown has no entry.
constexpr std::array<DecoderEntry, 7> kDecoders = {{
    {PictureFormat::kJpeg, detail::DecodeJpeg},
    {PictureFormat::kPng, detail::DecodePng},
    {PictureFormat::kTiff, detail::DecodeTiff},
    {PictureFormat::kGif, detail::DecodeGif},
    {PictureFormat::kBmp, detail::DecodeBmp},
    {PictureFormat::kIcon, DecodeIcon},
    {PictureFormat::kMetafile, DecodeMetafile},
}};

// For example, ".jpg" on PNG bytes lacks the JPEG signature, sniffing finds PNG, and PNG decodes.
// A ".dib" with no signature sniffs as kUnknown and falls back to BMP.
PictureFormat ChooseFormat(std::span<const uint8_t> bytes, std::string_view extension) {
    const PictureFormat named = FormatFromExtension(extension);
    if (named != PictureFormat::kUnknown && detail::HasSignature(named, bytes)) return named;
    const PictureFormat sniffed = SniffFormat(bytes);
    return sniffed != PictureFormat::kUnknown ? sniffed : named;
}

}  // namespace

namespace detail {

// An empty string means the size may be decoded.
std::string CheckDeclaredSize(int64_t width, int64_t height, uint64_t maxPixels) {
    if (width <= 0 || height <= 0) {
        return "the picture declares a size of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    }
    // Both factors are below 2^31 here (callers pass 32-bit sizes), so the product cannot overflow.
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    if (width > INT32_MAX || height > INT32_MAX || pixels > maxPixels) {
        return "the picture declares " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels, more than the " + std::to_string(maxPixels) + " allowed";
    }
    return {};
}

std::string CheckDataFills(int64_t width, int64_t height, uint64_t needed, uint64_t dataBytes, uint64_t expansion) {
    if (width <= 0 || height <= 0) return {};  // CheckDeclaredSize speaks for these
    // Pictures of 4 Mpixel and below always pass.
    if (uint64_t(width) * uint64_t(height) <= DecodeOptions::kAlwaysPlausiblePixels) return {};
    // Rounding down lets a file be a byte short of the bound; no product can overflow.
    if (needed / expansion <= dataBytes) return {};
    return "the picture declares " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels, more than its " + std::to_string(dataBytes) + " bytes of data can hold";
}

}  // namespace detail

DecodeResult DecodePicture(std::span<const uint8_t> bytes, std::string_view extension, const DecodeOptions& options) {
    // Checked first, so the signature tests never see empty input.
    if (bytes.empty()) return DecodeResult::Fail("the picture file is empty");
    const PictureFormat format = ChooseFormat(bytes, extension);
    for (const DecoderEntry& entry : kDecoders) {
        if (entry.format == format) return entry.decode(bytes, options);
    }
    // Reached when neither the extension nor the signature named a format, since every other
    // format has a table entry.
    return DecodeResult::Fail("unsupported format" +
                              (extension.empty() ? std::string() : " (extension \"" + std::string(extension) + "\")"));
}

DecodeResult DecodePictureFile(const common::FilePath& path, const DecodeOptions& options) {
    Result<ByteSource> file = ByteSource::ReadFile(path);
    if (!file) return DecodeResult::Fail(file.error());
    DecodeResult result = DecodePicture(file->bytes(), PathText(path.extension()), options);
    // ReadFile's messages already name the path, so only decode errors get it added here.
    if (!result) return DecodeResult::Fail(PathText(path) + ": " + result.error());
    return result;
}

}  // namespace gfx::codec
