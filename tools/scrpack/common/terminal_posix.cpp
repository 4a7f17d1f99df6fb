/*
 * Tests the stream's file descriptor with isatty.
 */
#include <unistd.h>

#include "progress.h"

namespace scrpack {

bool IsTerminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

}  // namespace scrpack
