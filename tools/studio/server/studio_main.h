#pragma once
// `scrpack studio [FOLDER or MANIFEST]`: finds or makes the manifest, serves the studio, opens the
// browser and runs until Ctrl+C or the last page has gone.

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

namespace studio {

struct StudioRun {
    std::filesystem::path target;  // a folder, a manifest, or empty: the current folder
    int port = 0;
    bool openBrowser = true;
};

// The manifest `target` names: a .toml file as it is; a folder's screensaver.toml, written by
// init's code first when the folder has none (its notes go to `note`). Throws std::runtime_error
// naming the problem.
std::filesystem::path ManifestFor(const std::filesystem::path& target, const std::function<void(const std::string&)>& note);

// Prints the address as the first line of standard output, then serves until `stop` is set or the
// last page has gone. Throws std::runtime_error when the studio cannot start.
void RunStudio(const StudioRun& run, const std::atomic<bool>& stop, const std::function<void(const std::string&)>& note);

}  // namespace studio
