/*
 * Writes each message to stderr as one line.
 */
#include <cstdio>

#include "common/debug_output.h"

namespace common {

void DebugOutput(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", int(message.size()), message.data());
}

}  // namespace common
