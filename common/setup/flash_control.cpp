/*
 * Finds the Flash control section inside a saver file through its package trailer, and builds the
 * regsvr32 command that registers the copied control.
 */
#include "common/setup/flash_control.h"

#include "common/package/reader.h"

namespace setup {

std::optional<ByteRange> FlashControlRange(const package::ByteSource& saverFile) {
    package::Package p;
    try {
        p = package::ReadTrailer(saverFile);
    } catch (const package::PackageError&) {
        return std::nullopt;
    }
    if (p.Trailer.FlashControlSize <= 0) return std::nullopt;
    return ByteRange{uint64_t(p.SectionStart(package::Section::FlashControl)), uint64_t(p.Trailer.FlashControlSize)};
}

std::string RegisterCommandLine(std::string_view systemFolder, std::string_view controlPath) {
    return "\"" + std::string(systemFolder) + "\\regsvr32.exe\" /s \"" + std::string(controlPath) + "\"";
}

}  // namespace setup
