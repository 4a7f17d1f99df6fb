// Which photo decoder a file goes to: extensions and signatures of the phone and camera formats.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>

#include "gfx/codec/photo/photo_decoders.h"
#include "gfx/codec/photo/raw_preview.h"

namespace gfx::codec {
namespace {

using detail::Bytes;

bool StartsWith(Bytes bytes, size_t at, std::string_view text) {
    return bytes.size() >= at + text.size() && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}
uint32_t Be32(Bytes b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | uint32_t(b[at + 3]);
}

// An ISO-BMFF file whose "ftyp" box names a HEIF brand (HEVC or AV1 coded) as its major brand or
// among the compatible ones.
bool IsHeif(Bytes b) {
    if (!StartsWith(b, 4, "ftyp") || b.size() < 16) return false;
    static constexpr std::array<std::string_view, 11> kBrands = {"heic", "heix", "hevc", "hevx", "heim", "heis",
                                                                 "hevm", "hevs", "mif1", "avif", "avis"};
    const size_t boxEnd = std::min<size_t>(Be32(b, 0), b.size());
    const auto isBrand = [&](size_t at) {
        return std::any_of(kBrands.begin(), kBrands.end(), [&](std::string_view brand) { return StartsWith(b, at, brand); });
    };
    if (isBrand(8)) return true;
    for (size_t at = 16; at + 4 <= boxEnd; at += 4) {
        if (isBrand(at)) return true;
    }
    return false;
}
bool IsWebp(Bytes b) { return StartsWith(b, 0, "RIFF") && StartsWith(b, 8, "WEBP"); }
bool IsJpegXl(Bytes b) {
    return StartsWith(b, 0, "\xFF\x0A") || StartsWith(b, 0, {"\0\0\0\x0CJXL \x0D\x0A\x87\x0A", 12});
}

// Most camera RAWs are TIFF structures: their signature is TIFF's, so only the extension tells them
// apart. Sniffing therefore knows the RAW containers that are not TIFF; a RAW extension accepts
// them all.
bool IsNonTiffRaw(Bytes b) { return LooksLikeRaw(b) && SniffFormat(b) != PictureFormat::kTiff; }
bool AlwaysBuiltIn() { return true; }

struct PhotoFormatInfo {
    PhotoFormat format;
    const char* name;
    std::array<std::string_view, 8> extensions;
    bool (*signature)(Bytes);  // sniffed among all files
    bool (*claims)(Bytes);     // accepted behind the format's extension
    bool (*builtIn)();
};

constexpr std::array<PhotoFormatInfo, 4> kPhotoFormats = {{
    {PhotoFormat::kHeif, "HEIC/AVIF", {"heic", "heif", "hif", "avif"}, IsHeif, IsHeif, detail::HeifBuiltIn},
    {PhotoFormat::kWebp, "WebP", {"webp"}, IsWebp, IsWebp, detail::WebpBuiltIn},
    {PhotoFormat::kJpegXl, "JPEG XL", {"jxl"}, IsJpegXl, IsJpegXl, detail::JpegXlBuiltIn},
    {PhotoFormat::kRaw, "camera RAW", {"cr2", "cr3", "nef", "arw", "dng", "raf", "orf", "rw2"}, IsNonTiffRaw, LooksLikeRaw,
     AlwaysBuiltIn},
}};

const PhotoFormatInfo* Find(PhotoFormat format) {
    for (const PhotoFormatInfo& info : kPhotoFormats) {
        if (info.format == format) return &info;
    }
    return nullptr;
}

}  // namespace

const char* PhotoFormatName(PhotoFormat format) {
    const PhotoFormatInfo* info = Find(format);
    return info ? info->name : "picture";
}

PhotoFormat PhotoFormatFromExtension(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const PhotoFormatInfo& info : kPhotoFormats) {
        for (std::string_view ext : info.extensions) {
            if (!ext.empty() && ext == lower) return info.format;
        }
    }
    return PhotoFormat::kNone;
}

PhotoFormat SniffPhotoFormat(std::span<const uint8_t> bytes) {
    for (const PhotoFormatInfo& info : kPhotoFormats) {
        if (info.signature(bytes)) return info.format;
    }
    return PhotoFormat::kNone;
}

PhotoFormat ChoosePhotoFormat(std::span<const uint8_t> bytes, std::string_view extension) {
    const PhotoFormat named = PhotoFormatFromExtension(extension);
    if (named != PhotoFormat::kNone && detail::HasPhotoSignature(named, bytes)) return named;
    const PhotoFormat sniffed = SniffPhotoFormat(bytes);
    if (sniffed != PhotoFormat::kNone) return sniffed;
    // A photo extension on bytes of a format DecodePicture knows (a ".heic" that is a JPEG) goes
    // there; on bytes of no known format, to the extension's decoder for its own message.
    if (named == PhotoFormat::kNone || SniffFormat(bytes) != PictureFormat::kUnknown) return PhotoFormat::kNone;
    return named;
}

bool PhotoFormatBuiltIn(PhotoFormat format) {
    const PhotoFormatInfo* info = Find(format);
    return info && info->builtIn();
}

bool detail::HasPhotoSignature(PhotoFormat format, Bytes bytes) {
    const PhotoFormatInfo* info = Find(format);
    return info && info->claims(bytes);
}

bool detail::IsWebpAnimation(Bytes b) {
    // RIFF header (12 bytes), then a "VP8X" chunk whose first flag byte has the animation bit.
    return IsWebp(b) && StartsWith(b, 12, "VP8X") && b.size() > 20 && (b[20] & 0x02) != 0;
}

bool IsAnimatedPhoto(std::span<const uint8_t> bytes) { return detail::IsWebpAnimation(bytes); }

}  // namespace gfx::codec
