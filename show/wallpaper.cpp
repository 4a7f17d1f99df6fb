/*
 * Stateless helpers for writing the wallpaper: the candidate paths for the file, whether an item
 * must be re-encoded as a BMP, and the style values the system reads. They share only the style
 * numbers of the local enum, so callers may use them in any order.
 */
#include "show/wallpaper.h"

#include <cctype>

namespace show {

namespace {

enum WallpaperStyle { kTiled = 0, kCentred = 1, kStretched = 2, kCentredAtOrigin = 3 };

}  // namespace

std::vector<common::FilePath> WallpaperFileCandidates(const common::FilePath& windowsFolder,
                                                           const common::FilePath& perUserFolder) {
    std::vector<common::FilePath> out;
    // The Windows folder comes before the user's folder, and a caller tries them in that order. An
    // empty folder adds no candidate, so both empty give an empty list.
    for (const common::FilePath* folder : {&windowsFolder, &perUserFolder})
        if (!folder->empty()) out.push_back(*folder / std::string(kWallpaperFileName));
    return out;
}

bool NeedsBmpConversion(std::string_view extension) {
    constexpr std::string_view kBmp = ".bmp";
    // A length other than four, such as ".jpeg" or an empty extension, needs conversion without
    // any letters being compared.
    if (extension.size() != kBmp.size()) return true;
    for (size_t i = 0; i < kBmp.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(extension[i])) != kBmp[i]) return true;
    return false;
}

int WallpaperStyleForSizeMode(int stretchSetting) { return stretchSetting == 1 ? kStretched : kCentred; }

std::array<DesktopValue, 4> WallpaperStyleValues(int style, int originX, int originY) {
    const bool tiled = style == kTiled;
    // Tiled and centred are both style "0" to the system; TileWallpaper tells them apart.
    const int written = style == kTiled || style == kCentred || style == kCentredAtOrigin ? 0 : style;
    const bool origin = style == kCentredAtOrigin;
    return {{{"TileWallpaper", tiled ? "1" : "0"},
             {"WallpaperStyle", std::to_string(written)},
             {"WallpaperOriginX", std::to_string(origin ? originX : 0)},
             {"WallpaperOriginY", std::to_string(origin ? originY : 0)}}};
}

}  // namespace show
