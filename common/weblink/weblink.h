#pragma once
// Package texts that are opened through the shell must be web addresses: handed over as they
// stand, any other text could name a program or document on the user's machine.

#include <string_view>

namespace weblink {

// http://, https://, ftp:// or mailto: (any letter case), or a bare host starting "www.".
bool IsWebAddress(std::string_view text);

}  // namespace weblink
