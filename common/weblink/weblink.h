#pragma once
// Package texts that are opened through the shell or handed to a browser must be web addresses:
// handed over as they stand, any other text could name a program or document on the user's
// machine, or (with a quote or a blank) add arguments of its own to the command that opens it.

#include <optional>
#include <string>
#include <string_view>

namespace weblink {

// The maker's web page behind the configuration box's "created with" label.
inline constexpr std::string_view kMakerWebsite = "https://www.lumivista.example/";

// http://, https://, ftp:// or mailto: (any letter case), or a bare host starting "www.", with
// something after it; and made only of the characters an address may hold (letters, digits,
// - . _ ~ : / ? # [ ] @ ! $ & ' ( ) * + , ; = %, and bytes above 127). Blanks, quotes, angle
// brackets, backslashes and control characters are refused.
bool IsWebAddress(std::string_view text);

// The Website button's address: "http://" put in front unless the text already begins, in any
// letter case, with "http://" (or another scheme IsWebAddress takes: https://, ftp://, mailto:).
std::string WebsiteAddress(std::string_view website);

// A web address as it is handed to the shell or a browser: one without a scheme ("www.") gets
// "http://" in front, since the shell would otherwise look for a file of that name; nullopt
// when the text is not a web address at all.
std::optional<std::string> ShellAddress(std::string_view address);

// Before Windows 2000 the exit link goes through the shell; later systems start the browser.
bool ExitLinkThroughShell(int windowsVersionCode);

// The browser tried first: "Internet Explorer\iexplore.exe" in the program folder (a backslash
// added to the folder when missing). When that file does not exist the browser is ExplorerPath.
std::string BrowserPath(std::string_view programFilesDir);

// "explorer.exe" in the Windows folder (a backslash added when missing): by its full path, as a
// bare name would let a program of that name beside the saver or in the current folder run in
// its place. Empty when the folder is unknown (empty).
std::string ExplorerPath(std::string_view windowsDir);

// ShellAddress in double quotes, one argument of a command line; nullopt when it is not a web
// address (such text never reaches a command line).
std::optional<std::string> QuotedAddress(std::string_view address);

// The command line that starts `browser` on `address`: both quoted, so the address is one
// argument. nullopt when the address is not a web address (such text never reaches a command
// line).
std::optional<std::string> BrowserCommandLine(std::string_view browser, std::string_view address);

}  // namespace weblink
