#pragma once
// Where the folder picker starts and what it may list: the user's home folder, and on Windows the
// drives as well.

#include <filesystem>
#include <vector>

namespace studio {

std::vector<std::filesystem::path> UserPlaces();

}  // namespace studio
