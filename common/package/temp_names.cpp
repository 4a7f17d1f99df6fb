/*
 * Builds the fixed temporary names of extracted entries. Every extension from the package goes
 * through SanitizeExt, so a name is a fixed prefix plus at most a dot and letters or digits, and
 * can never carry a separator or a parent reference.
 */
#include "temp_names.h"

namespace package {

namespace {

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string Named(std::string_view prefix, std::string_view ext) { return std::string(prefix) + SanitizeExt(ext); }

}  // namespace

// Stops at the first character that is not an ASCII letter or digit, so ".jp/g" gives ".jp". A
// lone "." or "x.jpg" gives the empty string, and the name is then just its prefix, such as
// "SSIMG".
std::string SanitizeExt(std::string_view ext) {
    if (ext.empty() || ext[0] != '.') return {};
    size_t n = 1;
    while (n < ext.size() && IsAsciiAlnum(ext[n])) ++n;
    return n > 1 ? std::string(ext.substr(0, n)) : std::string();
}

std::string ItemFileName(std::string_view ext) { return Named("SSIMG", ext); }
std::string SpareItemFileName(std::string_view ext) { return Named("SSIMG2", ext); }
std::string PreviewFileName() { return "SSIMG.BMP"; }
// Every kind above 1 gets the GIF name.
std::string MaskFileName(uint8_t kind) { return kind == 0 ? "SSMASK.bmp" : kind == 1 ? "SSMASK.png" : "SSMASK.gif"; }
std::string MelodyFileName(std::string_view ext) { return Named("SSSND", ext); }
std::string SoundFileName(std::string_view ext) { return Named("SSESND", ext); }
std::string BackgroundFileName(std::string_view ext) { return Named("SSBG", ext); }
std::string LogoFileName(std::string_view ext) { return Named("SSLG", ext); }
std::string ExitBannerFileName(std::string_view ext) { return Named("SSEB", ext); }
std::string WallpaperFileName(std::string_view ext) { return Named("SSWIMG", ext); }
std::string DataFileName() { return "SSDATA.DAT"; }

common::FilePath TempFilePath(const common::FilePath& folder, std::string_view name) {
    return folder / common::FilePath(std::string(name));
}

}  // namespace package
