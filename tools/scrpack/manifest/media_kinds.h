#pragma once
// What scrpack knows about a media file from its extension: whether it can be a slideshow item
// (and of which kind), and whether its data is already compressed, so that zlib would only waste
// time on it.

#include <filesystem>
#include <string_view>

namespace scrpack {

enum class MediaKind {
    kOther,    // not an item the saver can show (sounds, melodies, anything else)
    kPicture,  // decoded by the picture loader
    kPhoto,    // a phone or camera format the saver cannot show (camera RAWs give their preview): converted while building
    kGif,      // animated or still GIF
    kVideo,    // played through the media player
    kFlash,    // the Flash control's movies
};

struct MediaInfo {
    MediaKind kind = MediaKind::kOther;
    bool compressed = false;  // JPEG, PNG, GIF, video, compressed audio: stored raw without a try
};

// By the extension, with or without its dot, in any letter case.
MediaInfo MediaInfoOf(std::string_view extension);
MediaInfo MediaInfoOfPath(const std::filesystem::path& path);

// Picture, GIF, video or Flash: what an item may be.
bool IsItemKind(MediaKind kind);

// The extensions of a kind, lower case without the dot, for messages and `scrpack init`.
std::string_view ItemExtensionList();

}  // namespace scrpack
