#pragma once
// The picture on screen as the desktop wallpaper: the item written as a BMP file and the desktop
// told to show it.

#include <string>

#include "common/files/file_path.h"
#include "common/package/reader.h"

namespace saver {

// Writes the desktop values under HKEY_CURRENT_USER "Control Panel\Desktop" ("Wallpaper" := the
// file, then the style values) and asks the system to show it. Throws std::runtime_error when the
// key cannot be written.
void ApplyWallpaper(const common::FilePath& bitmap, int style, int originX, int originY);

// Extracts item `index` of the package, converts it to BMP unless it is one, writes it to the
// wallpaper file (the Windows folder, else the user's local application-data folder) and applies
// it, stretched when `stretchSetting` is "Stretch to fit screen". Throws std::runtime_error with
// a message for the user when the picture does not decode or no wallpaper file can be written.
void SetItemAsWallpaper(const common::FilePath& programPath, const package::Package& p, int index,
                        int stretchSetting);

}  // namespace saver
