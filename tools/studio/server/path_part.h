#pragma once
// One part of a path ("Photos") compared the way the system compares names.

#include <filesystem>

namespace studio {

bool SamePathPart(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace studio
