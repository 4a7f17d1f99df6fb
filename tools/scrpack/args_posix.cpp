/*
 * On POSIX the arguments pass through unchanged, and a console is never the program's own.
 */
#include "args.h"

namespace scrpack {

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

bool HasOwnConsole() { return false; }

}  // namespace scrpack
