#pragma once
// Manifest text goes through this check before the TOML library sees it: the library's whitespace
// test treats a non-ASCII character outside a string or comment as impossible (undefined
// behaviour in a release build) instead of reporting it. TOML allows such characters only inside
// strings and comments, so refusing them elsewhere changes nothing for a valid manifest.

#include <cstddef>
#include <optional>
#include <string_view>

namespace scrpack {

// The line (from 1) of the first byte above 0x7F outside strings and comments, if any.
std::optional<size_t> FindBareNonAscii(std::string_view text);

// Throws ManifestError "<source>:<line>: ..." when FindBareNonAscii finds one.
void CheckTomlCharacters(std::string_view text, std::string_view sourceName);

}  // namespace scrpack
