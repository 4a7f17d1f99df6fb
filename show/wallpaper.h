#pragma once
// The picture on screen as the desktop wallpaper: where the file goes, and the desktop values
// that say how the system lays it out.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/files/file_path.h"

namespace show {

inline constexpr std::string_view kWallpaperFileName = "Screen Saver Wallpaper.bmp";

// Where the wallpaper file is written, in the order tried: the Windows folder, then (a standard
// user cannot write there on current systems) the user's own folder. Empty folders are left out.
std::vector<common::FilePath> WallpaperFileCandidates(const common::FilePath& windowsFolder,
                                                           const common::FilePath& perUserFolder);

// An extracted item is written as it is only when its extension is ".bmp" in any letter case;
// everything else is decoded and written as a BMP.
bool NeedsBmpConversion(std::string_view extension);

// The wallpaper style from the run's size setting: stretched (2) for "Stretch to fit screen" (1),
// centred (1) for every other setting, whatever the item's own size mode.
int WallpaperStyleForSizeMode(int stretchSetting);

// The desktop values ApplyWallpaper writes after "Wallpaper" (the file), in this order.
struct DesktopValue {
    std::string_view name;
    std::string value;
};
std::array<DesktopValue, 4> WallpaperStyleValues(int style, int originX, int originY);

}  // namespace show
