#pragma once
// The Flash control a saver's package may carry as its first section, which the installer copies
// to the system folder when the saver needs the control and the system lacks it.

#include <optional>
#include <string>
#include <string_view>

#include "common/package/byte_source.h"
#include "common/setup/setup_tail.h"

namespace setup {

// Where the control lies in an installed saver file; nullopt when the file carries none (a size
// of 0 or less) or its package trailer cannot be trusted (then nothing is copied).
std::optional<ByteRange> FlashControlRange(const package::ByteSource& saverFile);

// The registration command: the system folder's regsvr32 with /s and the control's (short) path,
// quoted so that a path with blanks stays one argument.
std::string RegisterCommandLine(std::string_view systemFolder, std::string_view controlPath);

}  // namespace setup
