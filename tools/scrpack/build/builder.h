#pragma once
// Building a screen saver: the engine image followed by the package a manifest describes.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/scrpack/common/errors.h"
#include "tools/scrpack/manifest/manifest.h"

namespace scrpack {

// Where a build stands, for a front end that shows it its own way (the studio's page).
struct BuildProgress {
    const char* phase = "";  // "preparing" (count and bytes of the inputs) or "writing" (bytes)
    uint64_t doneBytes = 0, totalBytes = 0;
    uint64_t doneCount = 0, totalCount = 0;
};

struct BuildOptions {
    bool showProgress = false;
    // Decode every picture item once and refuse one the saver could not show.
    bool checkPictures = true;
    // Pack pictures that do not decode anyway (with a note) instead of failing.
    bool keepBroken = false;
    // Threads preparing entries; 0 = one per processor.
    unsigned jobs = 0;
    // Polled during the build; once true the build ends with BuildInterrupted.
    const std::atomic<bool>* cancel = nullptr;
    // Called as work gets done, from the build's threads one at a time.
    std::function<void(const BuildProgress&)> onProgress = nullptr;
    // Files the caller writes from this build's result afterwards (the installer around the
    // saver): refused like the output when one of them is a file the build reads.
    std::vector<std::filesystem::path> laterOutputs = {};
};

struct BuildResult {
    uint64_t fileSize = 0;
    uint64_t packageSize = 0;
    uint64_t inputBytes = 0;         // bytes of every file read
    size_t fitted = 0;               // pictures reduced to their fit size
    size_t converted = 0;            // photos converted from a format the saver cannot show
    size_t turned = 0;               // pictures stored turned upright as their orientation asked
    std::vector<std::string> notes;  // pictures packed despite not decoding, ...
};

// Checks every input first (regular files, not the output, within the package's 32-bit limits),
// then prepares the entries on every processor: pictures are decoded once (and fitted to the
// screen where the manifest asks), data that is already compressed (JPEG, PNG, GIF, video,
// compressed audio) is stored raw without a try, other data zlib-compressed when that makes it
// smaller (large files are probed first); the preview, configuration banner and Flash control are
// always raw, exit banner, logo and background always compressed. Then writes engine + package to
// `output`, entries in manifest order. The output appears only when complete; on any error (a
// BuildError naming the key or file at fault) an existing output stays as it was and no partial
// file or work file is left.
BuildResult BuildScreenSaver(const Manifest& manifest, const std::filesystem::path& engine,
                             const std::filesystem::path& output, const BuildOptions& options = {});

// Entries up to this size are compressed in memory; larger ones through a work file.
inline constexpr uint64_t kInMemoryLimit = 16u << 20;
// Prepared entries kept in memory until the package is written, in all; the rest wait in work files.
inline constexpr uint64_t kSpoolMemoryBudget = 256u << 20;

}  // namespace scrpack
