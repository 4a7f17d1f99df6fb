#pragma once
// Paths to and from the UTF-8 text of manifests and command lines, the same way on every system.

#include <filesystem>
#include <string>
#include <string_view>

namespace scrpack {

std::filesystem::path PathFromUtf8(std::string_view utf8);
std::string PathToUtf8(const std::filesystem::path& path);

// The absolute folder of a manifest file, against which its relative names resolve: for a bare
// "screensaver.toml" the current folder, never the empty path.
std::filesystem::path ManifestFolder(const std::filesystem::path& manifest);

// The extension with its dot, as stored in packages (".jpg"); empty when there is none.
std::string ExtensionOf(const std::filesystem::path& path);

}  // namespace scrpack
