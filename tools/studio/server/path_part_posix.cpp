/*
 * On POSIX, names compare exactly, with letter case included.
 */
#include "path_part.h"

namespace studio {

bool SamePathPart(const std::filesystem::path& a, const std::filesystem::path& b) { return a == b; }

}  // namespace studio
