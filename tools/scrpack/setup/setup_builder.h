#pragma once
// Wrapping a built screen saver into an installer: the setup program, the saver file, the readme,
// licence and language texts, the SetupRecord and "Quendavrix".

#include <filesystem>

#include "setup_manifest.h"
#include "tools/scrpack/build/builder.h"

namespace scrpack {

struct InstallerResult {
    setup::SetupRecord record;  // as written
    uint64_t fileSize = 0;
};

// The output appears only when complete; a BuildError names the file or key at fault (an
// OutputError when the output cannot be written). Once `cancel` turns true nothing is written.
InstallerResult BuildInstaller(const SetupManifest& manifest, const std::filesystem::path& setupProgram,
                               const std::filesystem::path& saverFile, const std::filesystem::path& output,
                               const std::atomic<bool>* cancel = nullptr);

}  // namespace scrpack
