#pragma once
// The 920-byte SetupRecord at the end of the installer and of its uninstaller, with its byte layout.
//
// Read and written field by field at the documented offsets, little-endian; nothing is overlaid on
// the bytes. Padding is written as zeros and ignored when read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace setup {

struct SetupRecord {
    static constexpr size_t kSize = 920;
    // Field capacities in characters.
    static constexpr size_t kFileNameSize = 256;
    static constexpr size_t kTitleSize = 32;
    static constexpr size_t kLinkTextSize = 102;
    static constexpr size_t kDirectorySize = 250;  // the short strings' characters after the length byte

    int32_t EmbeddedSize = 0;  // saver file + setup data + record + marker
    std::string FileName;      // installer: the target file name; uninstaller: the installed path
    std::string Title;
    std::string LinkText;
    uint8_t MakeUninstallEntry = 0;
    uint8_t MakeProgramsGroup = 0;
    uint8_t MakeDesktopShortcut = 0;
    int32_t SetupDataSize = 0;  // readme + licence + language
    int32_t ReadmeSize = 0;
    int32_t LicenceSize = 0;
    int32_t LanguageSize = 0;
    uint8_t NeedsFlash = 0;
    std::string BaseDirectory;  // may hold "<Windows>" and "<Program Files>"
    std::string SubDirectory;

    bool operator==(const SetupRecord&) const = default;
};

// Offsets of the fields inside the record.
namespace record_offset {
inline constexpr size_t EmbeddedSize = 0;
inline constexpr size_t FileName = 4;
inline constexpr size_t Title = 260;
inline constexpr size_t LinkText = 292;
inline constexpr size_t MakeUninstallEntry = 394;
inline constexpr size_t MakeProgramsGroup = 395;
inline constexpr size_t MakeDesktopShortcut = 396;
inline constexpr size_t SetupDataSize = 400;
inline constexpr size_t ReadmeSize = 404;
inline constexpr size_t LicenceSize = 408;
inline constexpr size_t LanguageSize = 412;
inline constexpr size_t NeedsFlash = 416;
inline constexpr size_t BaseDirectory = 417;
inline constexpr size_t SubDirectory = 668;
}  // namespace record_offset

// The closing markers after the record.
inline constexpr std::string_view kInstallerMarker = "Quendavrix";
inline constexpr std::string_view kUninstallerMarker = "QuenUninst";
inline constexpr size_t kMarkerSize = 10;
// Record plus marker: the bytes after the setup-data block.
inline constexpr int64_t kTailSize = int64_t(SetupRecord::kSize + kMarkerSize);

// Reads the record from its 920 bytes. Texts end at their first NUL or at their capacity; a
// directory's length byte above 250 is cut to 250 (ReadSetupTail reports it as damage first).
SetupRecord ReadSetupRecord(std::span<const uint8_t, SetupRecord::kSize> bytes);

// Writes the record; texts longer than their field are cut, the rest of each field is zeros.
std::array<uint8_t, SetupRecord::kSize> WriteSetupRecord(const SetupRecord& record);

}  // namespace setup
