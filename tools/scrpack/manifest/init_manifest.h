#pragma once
// `scrpack init`: a commented starting manifest for a folder of pictures, GIFs and videos, written
// so that `scrpack init photos && scrpack build screensaver.toml -o Photos.scr` is the whole story.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace scrpack {

class InitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InitResult {
    std::string text;   // the manifest
    std::string title;  // the screen saver's title (UTF-8)
    std::vector<std::string> notes;  // files left out of the manifest, each with the reason
};

// The manifest for the media under `folder`, with file patterns relative to `manifestFolder`
// (where the manifest will be written). Throws InitError when the folder holds nothing to show.
InitResult InitManifest(const std::filesystem::path& folder, const std::filesystem::path& manifestFolder);

}  // namespace scrpack
