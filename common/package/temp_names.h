#pragma once
// The fixed names of extracted entries in the temporary folder. One file exists per kind and
// extension; the next entry of the same kind and extension overwrites it. Video items have two,
// so that the next clip can be extracted ahead while one plays.
//
// Extensions come from the package, so they pass through SanitizeExt before they become part of a
// name: no package can name a file outside the temporary folder.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/files/file_path.h"

namespace package {

// Keeps a leading dot and the ASCII letters and digits that follow it (".jpg" stays ".jpg",
// ".mp3\0x" gives ".mp3"); anything that does not start with a dot and a letter or digit gives
// the empty string. The result is never a path of its own.
std::string SanitizeExt(std::string_view ext);

std::string ItemFileName(std::string_view ext);        // "SSIMG" + ext
std::string SpareItemFileName(std::string_view ext);   // "SSIMG2" + ext: the next video item, extracted
                                                        // while the last one plays from ItemFileName
std::string PreviewFileName();                          // "SSIMG.BMP"
std::string MaskFileName(uint8_t kind);                 // "SSMASK.bmp" / ".png" / ".gif" for kind 0 / 1 / other
std::string MelodyFileName(std::string_view ext);      // "SSSND" + ext
std::string SoundFileName(std::string_view ext);       // "SSESND" + ext (enter sounds: differs from the
                                                        // melody's name in more than case)
std::string BackgroundFileName(std::string_view ext);  // "SSBG" + ext
std::string LogoFileName(std::string_view ext);        // "SSLG" + ext
std::string ExitBannerFileName(std::string_view ext);  // "SSEB" + ext
std::string WallpaperFileName(std::string_view ext);   // "SSWIMG" + ext
std::string DataFileName();                             // "SSDATA.DAT" (only ever deleted)

// The folder returned by GetTempFolder followed by the name.
common::FilePath TempFilePath(const common::FilePath& folder, std::string_view name);

}  // namespace package
