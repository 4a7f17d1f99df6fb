#pragma once
// The screen saver manifest: a TOML file that names every package field a builder needs. It is
// documented, key by key, in examples/README.md; ParseManifest turns it into records and the
// list of files to pack, or fails with a ManifestError that names the key at fault.
//
// The top-level tables are [saver] (title, texts, links, effects, pictures and package options),
// [defaults] (the user settings as first shown), [background], [logo], and the arrays [[item]],
// [[mask]], [[sound]] and [[melody]]. Items refer to masks and sounds by their 0-based position.
// Items come from [[item]] tables (one file each) and [[items]] tables (file patterns, an order and
// the item fields shared by every file found), mixed in the order the manifest lists them.

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/package/frame_entry.h"
#include "common/package/records.h"

namespace scrpack {

class CaptionTemplate;

class ManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file the manifest names, resolved against the manifest's folder, with the key that named it.
struct MediaFile {
    std::filesystem::path path;
    std::string key;  // "item[2].file"
};

// A picture is fitted into this size (aspect kept) when it is larger.
struct FitTarget {
    int width = 0;
    int height = 0;
};

// A point of a picture as fractions of its width and height, 0..1 each.
struct FocusPoint {
    double x = 0.5;
    double y = 0.5;
};

struct ManifestItem {
    package::TSCItemInfo info;
    MediaFile file;
    std::optional<FitTarget> fit;  // from the item's table or [saver]
    int fitQuality = 90;           // JPEG quality of fitted pictures
    // Photo-frame choices of its own (package::kFollowShow: the show's) and its focus point.
    uint8_t drift = package::kFollowShow;
    uint8_t fill = package::kFollowShow;
    std::optional<FocusPoint> focus;
    // A caption with fields, filled in per file when the manifest is read (caption_fill.h).
    std::shared_ptr<const CaptionTemplate> captionTemplate;
};
struct ManifestMask {
    package::TSCMaskInfo info;
    MediaFile file;
};
struct ManifestSound {
    package::TSCSoundInfo info;
    MediaFile file;
};
struct ManifestMelody {
    package::TSCMelodyInfo info;
    MediaFile file;
};

struct Manifest {
    std::filesystem::path source;       // the manifest file; empty when parsed from text
    int codePage = 1252;                // the Windows code page the package texts are written in
    package::TSCFixedSizeInfo trailer;  // settings, background and logo fields; sizes come later
    package::TSCVarSizeInfo strings;    // LanguageText is read from `language` when building
    std::optional<MediaFile> language;
    std::optional<MediaFile> flashControl;
    std::optional<MediaFile> preview;
    std::optional<MediaFile> configBanner;
    std::optional<MediaFile> exitBanner;
    std::optional<MediaFile> logo;
    std::optional<MediaFile> background;
    std::vector<ManifestItem> items;
    std::vector<ManifestMask> masks;
    std::vector<ManifestSound> sounds;
    std::vector<ManifestMelody> melodies;
    // The photo-frame look of [defaults] (its `items` stay empty); the package carries it, with
    // every item's choices, focus point and size, when any photo-frame key is given.
    package::FrameOptions frame;
    bool usesFrame = false;
    // Files the [[items]] patterns passed over and why ("photos/.x.jpg: hidden").
    std::vector<std::string> notes;
    // What reading the manifest changed that the user should know (caption characters replaced).
    std::vector<std::string> warnings;
};

// Parses manifest text. `baseFolder` resolves relative file names; `sourceName` starts messages.
// Files are not opened here; only the folders that [[items]] patterns name are listed (and, for
// the "date-taken" order, the heads of the files read).
Manifest ParseManifest(std::string_view toml, const std::filesystem::path& baseFolder, std::string_view sourceName);

// Reads and parses a manifest file; its folder is the base for relative file names.
Manifest LoadManifest(const std::filesystem::path& file);

// Sides a fit size may have.
inline constexpr int kMinFitSide = 16;
inline constexpr int kMaxFitSide = 16384;

// Longest title the settings key name can hold.
inline constexpr size_t kMaxTitle = 255;

}  // namespace scrpack
