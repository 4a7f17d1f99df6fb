#pragma once
// Small pictures of the show's items for the page's grid, made by our own decoders (the formats the
// builder takes) and kept in a hidden folder beside the manifest, keyed by the file's path, size
// and modification time. The builder's patterns pass hidden folders over, so the cache never ends
// up in a package.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace studio {

class ThumbnailCache {
public:
    static constexpr int kSide = 256;

    // `folder`: where the thumbnails live (made on the first one).
    explicit ThumbnailCache(std::filesystem::path folder);

    // A JPEG at most kSide pixels on its longer side. Throws std::runtime_error when the file does
    // not decode.
    std::vector<uint8_t> Get(const std::filesystem::path& file) const;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
};

// A picture's upright width and height as its thumbnail has them (its shape, at most kSide
// pixels), or nothing when it does not decode.
std::optional<std::pair<int, int>> ShownSizeOf(const ThumbnailCache& thumbnails, const std::filesystem::path& file);

// The hidden folder beside a manifest where the studio keeps what it makes.
std::filesystem::path StudioCacheFolder(const std::filesystem::path& manifest);

}  // namespace studio
