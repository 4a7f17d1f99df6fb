/*
 * Maps a file extension to a media kind and a flag, using one fixed table, kRows. MediaInfoOf
 * strips one leading dot, lowercases the rest and scans the rows in order; MediaInfoOfPath feeds
 * it a path's extension. IsItemKind and ItemExtensionList tell which kinds can be slideshow items.
 * ItemExtensionList does so as hand-kept text that repeats the rows whose kind is not kOther.
 */
#include "media_kinds.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "tools/scrpack/common/paths.h"

namespace scrpack {

namespace {

struct Row {
    std::string_view ext;
    MediaInfo info;
};

constexpr MediaInfo kPicture{MediaKind::kPicture, false};
constexpr MediaInfo kPackedPicture{MediaKind::kPicture, true};
constexpr MediaInfo kVideo{MediaKind::kVideo, true};
constexpr MediaInfo kPackedOther{MediaKind::kOther, true};
constexpr MediaInfo kPhoto{MediaKind::kPhoto, true};

// The picture formats follow the picture loader's list; photos the builder's photo decoders;
// videos and Flash the saver's item kinds.
constexpr std::array<Row, 45> kRows = {{
    {"jpg", kPackedPicture},  {"jpeg", kPackedPicture}, {"jpe", kPackedPicture},  {"jfif", kPackedPicture},
    {"png", kPackedPicture},  {"tif", kPicture},        {"tiff", kPicture},       {"bmp", kPicture},
    {"dib", kPicture},        {"rle", kPicture},        {"ico", kPicture},        {"cur", kPicture},
    {"wmf", kPicture},        {"emf", kPicture},        {"gif", {MediaKind::kGif, true}},
    {"heic", kPhoto},         {"heif", kPhoto},         {"hif", kPhoto},          {"avif", kPhoto},
    {"webp", kPhoto},         {"jxl", kPhoto},          {"cr2", kPhoto},          {"cr3", kPhoto},
    {"nef", kPhoto},          {"arw", kPhoto},          {"dng", kPhoto},          {"raf", kPhoto},
    {"orf", kPhoto},          {"rw2", kPhoto},
    {"avi", kVideo},          {"wmv", kVideo},          {"asf", kVideo},          {"mpg", kVideo},
    {"mpeg", kVideo},         {"swf", {MediaKind::kFlash, false}},                {"fla", {MediaKind::kFlash, false}},
    {"mp3", kPackedOther},    {"wma", kPackedOther},    {"ogg", kPackedOther},    {"m4a", kPackedOther},
    {"aac", kPackedOther},    {"mp4", kPackedOther},    {"zip", kPackedOther},    {"7z", kPackedOther},
    {"flac", kPackedOther},
}};

}  // namespace

// E.g. ".JPG" becomes "jpg" and gives kPackedPicture, while "mp4" gives kPackedOther, which
// IsItemKind rejects. An extension that no row holds, the empty one included, gives a
// value-initialised MediaInfo.
MediaInfo MediaInfoOf(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    std::string lower(extension);
    // Lowercases byte by byte with std::tolower. The unsigned char parameter keeps bytes above 127
    // from reaching it as negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const Row& row : kRows) {
        if (row.ext == lower) return row.info;
    }
    return {};
}

MediaInfo MediaInfoOfPath(const std::filesystem::path& path) { return MediaInfoOf(ExtensionOf(path)); }

// Every kind except kOther can be an item: pictures, GIFs, photos, videos and Flash.
bool IsItemKind(MediaKind kind) { return kind != MediaKind::kOther; }

// Lists the 36 rows whose kind is not kOther, in kRows order. A row added to or removed from kRows
// must be changed here by hand.
std::string_view ItemExtensionList() {
    return "jpg, jpeg, jpe, jfif, png, tif, tiff, bmp, dib, rle, ico, cur, wmf, emf, gif, heic, heif, hif, avif, webp, "
           "jxl, cr2, cr3, nef, arw, dng, raf, orf, rw2, avi, wmv, asf, mpg, mpeg, swf, fla";
}

}  // namespace scrpack
