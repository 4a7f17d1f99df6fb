#pragma once
// The frames of the show's items as the saver composes them, for the studio's previews. The items
// are built into a small screen saver in the studio's cache folder by the builder itself (pictures
// fitted to the screen, which lets a JPEG decode at a fraction of its size), then composed by the
// saver's own slide composer, as `scrpack render --item` does. Recent frames are kept.
//
// The photo-frame look the manifest asks for is the saver's: the blurred fill behind a picture,
// two portrait pictures side by side (the pairs of the show's first pass in show order,
// preview_pairs.h), and for a drifting picture its first framing.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "gfx/bitmap32.h"
#include "show/photo_frame.h"
#include "tools/scrpack/manifest/manifest.h"

namespace studio {

class PreviewFrames {
public:
    static constexpr size_t kKeptFrames = 8;

    // A picture's width and height as shown (upright), or nothing when it does not decode.
    using ShownSize = std::function<std::optional<std::pair<int, int>>(const std::filesystem::path&)>;

    // `cacheFolder`: where the preview builds are made (and removed again). `shownSize` tells
    // portrait pictures from others for the pairs; without it no picture pairs.
    explicit PreviewFrames(std::filesystem::path cacheFolder, ShownSize shownSize = {});

    // The frames of show items `items` at width x height, in that order. `version` names the
    // manifest text `manifest` was read from. Throws std::out_of_range for an item that is not
    // there, std::runtime_error when one has no frame (a video, a picture that does not decode).
    std::vector<std::shared_ptr<const gfx::Bitmap32>> Frames(const scrpack::Manifest& manifest, const std::string& version,
                                                             const std::vector<int>& items, int width, int height);

private:
    using Frame = std::shared_ptr<const gfx::Bitmap32>;
    // Makes the frames of `items` (none kept) and keeps them.
    std::vector<Frame> Make(const scrpack::Manifest& manifest, const std::string& version, const std::vector<int>& items,
                            int width, int height);
    // What the pair rule needs of an item, kept per file and modification time.
    show::PairCandidate CandidateOf(const scrpack::Manifest& manifest, int item);

    using Key = std::tuple<std::string, int, int, int>;  // version, item, width, height
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::map<Key, std::pair<uint64_t, std::shared_ptr<const gfx::Bitmap32>>> kept_;  // with the time of last use
    std::map<Key, std::shared_future<Frame>> making_;                                 // frames being made
    uint64_t uses_ = 0;
    uint64_t builds_ = 0;
    ShownSize shownSize_;
    std::map<std::string, show::PairCandidate> facts_;
};

}  // namespace studio
