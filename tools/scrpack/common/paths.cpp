/*
 * Converts between paths and UTF-8 by copying bytes through std::u8string, so no locale or native
 * code page takes part. ManifestFolder keeps the given path when absolute() fails.
 */
#include "paths.h"

#include <system_error>

namespace scrpack {

std::filesystem::path PathFromUtf8(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

std::filesystem::path ManifestFolder(const std::filesystem::path& manifest) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(manifest, ec);
    return (ec ? manifest : full).parent_path();
}

std::string ExtensionOf(const std::filesystem::path& path) { return PathToUtf8(path.extension()); }

}  // namespace scrpack
