#pragma once
// Reading the Windows screen-saver command line: "/s", "/p <hwnd>", "/c", "/c:<hwnd>", "/a <hwnd>",
// nothing at all, or a program file named .exe.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace savermode {

enum class Mode { Preview, MainSaver, ConfigBox, PasswordSet };

// The first argument upper-cased, its first character (the switch, whatever it is) dropped, and
// only the next character kept: "/s", "-S" and "/s:123" all give "S"; no argument or a one-character
// argument gives "".
std::string ModeLetter(const std::vector<std::string>& args);

// "P" preview, "S" full screen, "A" password change, anything else the configuration box.
Mode ModeFor(std::string_view letter);

// A decimal 32-bit integer with an optional sign, nothing else around it.
std::optional<int32_t> ParseInteger(std::string_view text);

// The preview's host window: the second argument when it is an integer other than -1.
std::optional<int32_t> PreviewParent(const std::vector<std::string>& args);

// The password dialog's owner: the second argument, 0 when it is missing or not an integer.
int32_t PasswordOwner(const std::vector<std::string>& args);

// A program file whose extension, upper-cased, is ".EXE" runs as a stand-alone slideshow.
bool IsStandaloneProgram(std::string_view programPath);

// What a start runs: the slideshow (full screen, stand-alone, or small inside the preview frame)
// or, with all three false, the configuration box or the password change.
struct RunMode {
    bool MainSaverMode = false;   // the window shows the slideshow
    bool PreviewMode = false;     // ... inside the Display Properties preview frame
    bool StandaloneMode = false;  // ... full screen from a program file named .exe
};
RunMode RunModeOf(const std::vector<std::string>& args, std::string_view programPath);

}  // namespace savermode
