#pragma once
// The system's ANSI code page for the installation's path check, and the full form of a folder.

#include <optional>
#include <string>

#include "common/setup/install_paths.h"

namespace setup {

class SystemAnsiCodePage final : public AnsiCodePage {
public:
    std::optional<std::string> Encode(std::u16string_view text) const override;
    std::u16string Decode(std::string_view bytes) const override;
};

// The full, normalised path of `path` (relative to the current folder, "." and ".." resolved,
// slashes made backslashes); nullopt when the system cannot form it.
std::optional<std::wstring> FullPath(const std::wstring& path);

inline std::u16string ToU16(std::wstring_view text) { return std::u16string(text.begin(), text.end()); }
inline std::wstring ToWide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

}  // namespace setup
