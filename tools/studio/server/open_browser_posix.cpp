#include "open_browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "common/debug_output.h"

extern char** environ;

namespace studio {

bool OpenBrowser(const std::string& address) {
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        common::DebugOutput("studio: xdg-open could not be started");
        return false;
    }
    // xdg-open returns once the browser has the address; reap it without holding anyone up.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace studio
