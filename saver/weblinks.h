#pragma once
// Opening a package's web address through the shell. Only web addresses are handed over: the text
// comes from the package, and the shell would run a program or open a document just as readily.

#include <windows.h>

#include <string>

namespace saver {

// True when the address was a web address and the shell accepted it.
bool OpenWebAddress(const std::string& address, HWND parent, int show);

}  // namespace saver
