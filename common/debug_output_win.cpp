/*
 * Sends each message, with a line break added, to the debugger output.
 */
#include <windows.h>

#include <string>

#include "common/debug_output.h"

namespace common {

void DebugOutput(std::string_view message) {
    std::string line(message);
    line += '\n';
    ::OutputDebugStringA(line.c_str());
}

}  // namespace common
