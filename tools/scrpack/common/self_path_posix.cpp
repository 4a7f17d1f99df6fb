/*
 * Reads the /proc/self/exe link to locate the running program, returning an empty path when it
 * cannot be read.
 */
#include <system_error>

#include "engine_path.h"

namespace scrpack {

std::filesystem::path ExecutablePath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

}  // namespace scrpack
