#pragma once
// The frames of the show's items as the saver composes them, for the studio's previews. The items
// are built into a small screen saver in the studio's cache folder by the builder itself (pictures
// fitted to the screen, which lets a JPEG decode at a fraction of its size), then composed by the
// saver's own slide composer, as `scrpack render --item` does. Recent frames are kept.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "gfx/bitmap32.h"
#include "tools/scrpack/manifest/manifest.h"

namespace studio {

class PreviewFrames {
public:
    static constexpr size_t kKeptFrames = 8;

    // `cacheFolder`: where the preview builds are made (and removed again).
    explicit PreviewFrames(std::filesystem::path cacheFolder);

    // The frames of show items `items` at width x height, in that order. `version` names the
    // manifest text `manifest` was read from. Throws std::out_of_range for an item that is not
    // there, std::runtime_error when one has no frame (a video, a picture that does not decode).
    std::vector<std::shared_ptr<const gfx::Bitmap32>> Frames(const scrpack::Manifest& manifest, const std::string& version,
                                                             const std::vector<int>& items, int width, int height);

private:
    using Key = std::tuple<std::string, int, int, int>;  // version, item, width, height
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::map<Key, std::pair<uint64_t, std::shared_ptr<const gfx::Bitmap32>>> kept_;  // with the time of last use
    uint64_t uses_ = 0;
    uint64_t builds_ = 0;
};

}  // namespace studio
