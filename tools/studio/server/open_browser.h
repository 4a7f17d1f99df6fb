#pragma once
// Opens the user's default browser at an address the studio made itself (never one from outside).

#include <string>

namespace studio {

// False when no browser could be started; the address is printed anyway.
bool OpenBrowser(const std::string& address);

}  // namespace studio
