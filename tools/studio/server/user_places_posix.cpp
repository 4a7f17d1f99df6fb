/*
 * Gives the home folder from HOME, else from the password entry of the current user, else nothing.
 */
#include "user_places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace studio {

std::vector<std::filesystem::path> UserPlaces() {
    if (const char* home = std::getenv("HOME"); home && *home) return {home};
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return {user->pw_dir};
    return {};
}

}  // namespace studio
