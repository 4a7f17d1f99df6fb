/*
 * Tests the stream's file descriptor with the C runtime's _isatty.
 */
#include <io.h>

#include "progress.h"

namespace scrpack {

bool IsTerminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

}  // namespace scrpack
