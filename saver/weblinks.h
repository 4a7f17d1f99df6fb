#pragma once
// Opening a package's web address through the shell or a browser. Only web addresses are handed
// over: the text comes from the package, and the shell would run a program or open a document
// just as readily (see common/weblink).

#include <windows.h>

#include <string>

namespace saver {

// True when the address was a web address and the shell accepted it; a refused address leaves a
// debug trace. An address without a scheme is handed on with "http://" in front.
bool OpenWebAddress(const std::string& address, HWND parent, int show);

// Starts the browser on the address, "http://" put in front when it has no scheme (Internet
// Explorer from the program folder, else explorer.exe from the Windows folder) and returns when that process has ended; messages of this thread are served while
// it runs. A failure to start is ignored (traced).
void OpenUrlInBrowser(const std::string& address);

// The exit link at the end of a full-screen run: through the shell before Windows 2000, in the
// browser after.
void OpenExitLink(const std::string& address);

}  // namespace saver
