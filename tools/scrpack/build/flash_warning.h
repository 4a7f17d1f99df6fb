#pragma once
// The Flash player has reached its end of life and current Windows lacks it: the saver shows no
// Flash item, and an installer that needs the control fails where it is missing. Builds that ask
// for Flash still work (the package format keeps its place), with this warning.

#include <optional>
#include <string>

#include "tools/scrpack/manifest/manifest.h"

namespace scrpack {

// The warning's text when the manifest has Flash items or carries the control, or when the
// installer is to need it (`needsFlash`); nullopt otherwise.
std::optional<std::string> FlashWarning(const Manifest& manifest, bool needsFlash);

}  // namespace scrpack
