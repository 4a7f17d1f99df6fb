/*
 * Sets a package item as the desktop wallpaper. The item is extracted to a temporary file and
 * turned into BMP bytes, and that file is removed whether or not this worked. The bytes then go to
 * the first candidate path that accepts them. ApplyWallpaper writes that path and its style to the
 * user's desktop settings before asking the system to apply it. Failures throw runtime_error.
 */
#include "saver/wallpaper.h"

#include <shlobj.h>

#include <stdexcept>
#include <vector>

#include "common/debug_output.h"
#include "common/files/file_ops.h"
#include "common/package/entries.h"
#include "common/package/extract.h"
#include "common/package/file_io.h"
#include "common/package/temp_folder.h"
#include "common/package/temp_names.h"
#include "gfx/codec/bmp_encoder.h"
#include "gfx/codec/decode.h"
#include "show/wallpaper.h"
#include "handles/handles.h"
#include "win/strings.h"

namespace saver {

namespace {

common::FilePath WindowsFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT n = ::GetWindowsDirectoryW(folder, MAX_PATH);
    // A return of 0 is a failure, and one of MAX_PATH or more means the buffer was too small;
    // either gives an empty path.
    return n > 0 && n < MAX_PATH ? common::FilePath(folder) : common::FilePath();
}

common::FilePath LocalAppDataFolder() {
    wchar_t folder[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE makes the folder when it does not exist yet; a failure gives an empty
    // path.
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return folder;
}

std::vector<uint8_t> ReadWholeFile(const common::FilePath& path) {
    std::optional<package::InputFile> in = package::InputFile::Open(path);
    if (!in) throw std::runtime_error("Cannot open file \"" + win::WideToAnsi(path.wstring()) + "\"");
    std::vector<uint8_t> bytes(size_t(in->Size()));
    // The whole file is read in one call; a short read throws rather than returning partial bytes.
    if (in->ReadAt(0, bytes) != bytes.size())
        throw std::runtime_error("Cannot read file \"" + win::WideToAnsi(path.wstring()) + "\"");
    return bytes;
}

bool WriteWholeFile(const common::FilePath& path, const std::vector<uint8_t>& bytes) {
    std::optional<package::OutputFile> out = package::OutputFile::Create(path);
    if (!out) return false;
    const bool written = out->Write(bytes);
    // Close runs even after a failed write, and success needs both the write and the close.
    return out->Close() && written;
}

// The item as the bytes of a BMP file: a BMP as it is, anything else decoded and drawn at its own
// size.
std::vector<uint8_t> WallpaperBytes(const common::FilePath& extracted, const std::string& ext) {
    if (!show::NeedsBmpConversion(ext)) return ReadWholeFile(extracted);
    gfx::codec::DecodeResult picture = gfx::codec::DecodePictureFile(extracted);
    if (!picture) throw std::runtime_error(picture.error());
    return gfx::codec::EncodeBmp(picture.value().bitmap);
}

}  // namespace

void ApplyWallpaper(const common::FilePath& bitmap, int style, int originX, int originY) {
    HKEY raw = nullptr;
    // The key is created when absent; only set access is asked for, since nothing is read back.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw,
                          nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("Cannot write the desktop settings of the wallpaper");
    win::UniqueRegKey key(raw);
    auto write = [&](const wchar_t* name, const std::wstring& value) {
        // REG_SZ sizes count bytes including the terminating null, so "ab" gives (2 + 1) * 2 = 6.
        const auto bytes = DWORD((value.size() + 1) * sizeof(wchar_t));
        if (::RegSetValueExW(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), bytes) !=
            ERROR_SUCCESS)
            throw std::runtime_error("Cannot write the desktop setting " + win::WideToAnsi(name));
    };
    write(L"Wallpaper", bitmap.wstring());
    for (const show::DesktopValue& v : show::WallpaperStyleValues(style, originX, originY))
        write(win::AnsiToWide(v.name).c_str(), win::AnsiToWide(v.value));
    key.reset();
    // The file itself, not "no file": on current systems a missing file argument means the
    // default wallpaper rather than the one just written to the settings.
    std::wstring file = bitmap.wstring();
    // The call takes a non-const buffer, hence the copy in file; SPIF_SENDCHANGE broadcasts the
    // change.
    if (!::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, file.data(), SPIF_SENDCHANGE))
        common::DebugOutput("the system did not take the new wallpaper");
}

void SetItemAsWallpaper(const common::FilePath& programPath, const package::Package& p, int index,
                        int stretchSetting) {
    // An index outside the item list does nothing and throws nothing.
    if (index < 0 || size_t(index) >= p.ItemInfos.size()) return;
    const std::string ext = package::SanitizeExt(p.ItemInfos[size_t(index)].Ext);
    const common::FilePath extracted =
        package::TempFilePath(package::GetTempFolder(), package::WallpaperFileName(ext));
    std::vector<uint8_t> bytes;
    try {
        package::ExtractPackageData(programPath, extracted, package::ItemEntry(p, size_t(index)));
        bytes = WallpaperBytes(extracted, ext);
    } catch (...) {
        // On any failure of extraction or conversion, the extracted file is removed and the same
        // exception goes on.
        common::RemoveFile(extracted);
        throw;
    }
    common::RemoveFile(extracted);

    const std::vector<common::FilePath> targets = show::WallpaperFileCandidates(WindowsFolder(), LocalAppDataFolder());
    for (const common::FilePath& target : targets) {
        // Candidates are tried in order; one that cannot be written is logged and skipped, and the
        // first one written is applied.
        if (!WriteWholeFile(target, bytes)) {
            common::DebugOutput("the wallpaper file cannot be written: " + win::WideToAnsi(target.wstring()));
            continue;
        }
        ApplyWallpaper(target, show::WallpaperStyleForSizeMode(stretchSetting), 0, 0);
        return;
    }
    // Reached only when no candidate could be written; the message names the first candidate, or
    // the bare file name when there are none.
    const std::string where = targets.empty() ? std::string(show::kWallpaperFileName) : win::WideToAnsi(targets.front().wstring());
    throw std::runtime_error("Cannot create file \"" + where + "\"");
}

}  // namespace saver
