#pragma once
// What a developer sees in a debugger or on the console when something was swallowed on purpose:
// the debug output on Windows, stderr elsewhere. No log file is written.

#include <string_view>

namespace common {

// One line of debug output.
void DebugOutput(std::string_view message);

// From inside a catch block that swallows the error: `where` and what the exception says.
void TraceCaughtException(std::string_view where);

}  // namespace common
