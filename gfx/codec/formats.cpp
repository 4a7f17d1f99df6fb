// Which decoder a file goes to: extensions and signatures of the formats we know.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "gfx/codec/decoders.h"

namespace gfx::codec {
namespace {

using Bytes = std::span<const uint8_t>;

// Compares prefix.size() bytes, so a prefix with an embedded zero byte must carry its length
// explicitly.
bool StartsWith(Bytes bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}
// Little-endian; the caller must make sure the four bytes from at exist.
uint32_t Le32(Bytes bytes, size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

bool IsJpeg(Bytes b) { return StartsWith(b, "\xFF\xD8\xFF"); }
bool IsPng(Bytes b) { return StartsWith(b, "\x89PNG\r\n\x1A\n"); }
bool IsTiff(Bytes b) {  // classic and BigTIFF, either byte order
    // The {"...", 4} pairs keep the zero byte; a string_view made from the bare literal would stop
    // at it.
    return StartsWith(b, {"II*\0", 4}) || StartsWith(b, {"MM\0*", 4}) || StartsWith(b, {"II+\0", 4}) ||
           StartsWith(b, {"MM\0+", 4});
}
bool IsGif(Bytes b) { return StartsWith(b, "GIF87a") || StartsWith(b, "GIF89a"); }
bool IsBmp(Bytes b) {
    // "BM" alone is too common a start; the info header size behind the file header must be one of
    // the known ones as well.
    if (!StartsWith(b, "BM") || b.size() < 18) return false;
    static constexpr std::array<uint32_t, 7> kHeaderSizes = {12, 16, 40, 52, 56, 64, 108};
    // Bytes 14..17, made readable by the size check above.
    const uint32_t size = Le32(b, 14);
    // 124 is tested beside the table, so eight header sizes are accepted in all.
    return size == 124 || std::find(kHeaderSizes.begin(), kHeaderSizes.end(), size) != kHeaderSizes.end();
}
bool IsIcon(Bytes b) {  // reserved 0, type 1 (icon) or 2 (cursor), at least one image
    // Bytes 4 and 5 hold the image count; either being non-zero means at least one image.
    return b.size() >= 6 && b[0] == 0 && b[1] == 0 && (b[2] == 1 || b[2] == 2) && b[3] == 0 && (b[4] | b[5]) != 0;
}
bool IsMetafile(Bytes b) {
    if (StartsWith(b, "\xD7\xCD\xC6\x9A")) return true;                      // placeable WMF
    // 44 bytes cover the record type at 0 and the four signature bytes at 40.
    if (b.size() >= 44 && Le32(b, 0) == 1 && StartsWith(b.subspan(40), " EMF")) return true;  // EMF
    return StartsWith(b, {"\x01\x00\x09\x00", 4}) || StartsWith(b, {"\x02\x00\x09\x00", 4});  // plain WMF
}

struct FormatInfo {
    PictureFormat format;
    const char* name;
    // Unused slots are empty views, which FormatFromExtension skips.
    std::array<std::string_view, 4> extensions;
    bool (*signature)(Bytes);
};

// SniffFormat tries these in order and takes the first whose signature matches.
constexpr std::array<FormatInfo, 7> kFormats = {{
    {PictureFormat::kJpeg, "JPEG", {"jpg", "jpeg", "jpe", "jfif"}, IsJpeg},
    {PictureFormat::kPng, "PNG", {"png"}, IsPng},
    {PictureFormat::kTiff, "TIFF", {"tif", "tiff"}, IsTiff},
    {PictureFormat::kGif, "GIF", {"gif"}, IsGif},
    {PictureFormat::kBmp, "BMP", {"bmp", "dib", "rle"}, IsBmp},
    {PictureFormat::kIcon, "ICO", {"ico", "cur"}, IsIcon},
    {PictureFormat::kMetafile, "metafile", {"wmf", "emf"}, IsMetafile},
}};

const FormatInfo* Find(PictureFormat format) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) return &info;
    }
    return nullptr;
}

}  // namespace

const char* FormatName(PictureFormat format) {
    const FormatInfo* info = Find(format);
    // Formats with no entry, kUnknown among them, are called "picture" in messages.
    return info ? info->name : "picture";
}

PictureFormat FormatFromExtension(std::string_view extension) {
    // One leading dot is dropped and the rest lowercased: ".JPG" becomes "jpg", which gives kJpeg.
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const FormatInfo& info : kFormats) {
        for (std::string_view ext : info.extensions) {
            // Without the empty check, an empty extension would match a padding slot.
            if (!ext.empty() && ext == lower) return info.format;
        }
    }
    return PictureFormat::kUnknown;
}

PictureFormat SniffFormat(std::span<const uint8_t> bytes) {
    for (const FormatInfo& info : kFormats) {
        if (info.signature(bytes)) return info.format;
    }
    return PictureFormat::kUnknown;
}

bool detail::HasSignature(PictureFormat format, std::span<const uint8_t> bytes) {
    const FormatInfo* info = Find(format);
    // kUnknown has no entry, so it never has a signature.
    return info && info->signature(bytes);
}

}  // namespace gfx::codec
