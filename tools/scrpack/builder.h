#pragma once
// Building a screen saver: the engine image followed by the package a manifest describes.

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "manifest.h"

namespace scrpack {

class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct BuildResult {
    uint64_t fileSize = 0;
    uint64_t packageSize = 0;
};

// Reads every file the manifest names, stores each entry zlib-compressed or raw (raw when
// compressing does not make it smaller; preview, configuration banner and Flash control always
// raw; exit banner, logo and background always compressed) and writes engine + package to
// `output`. The output appears only when complete; on any error (a BuildError naming the key or
// file at fault) an existing output stays as it was and no partial file is left.
BuildResult BuildScreenSaver(const Manifest& manifest, const std::filesystem::path& engine,
                             const std::filesystem::path& output, bool showProgress);

// Entries up to this size are compressed in memory; larger ones through a temporary file.
inline constexpr uint64_t kInMemoryLimit = 16u << 20;

}  // namespace scrpack
