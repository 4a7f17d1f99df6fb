#pragma once
// Reading a run's configuration from the program file and the user's registry key.

#include "common/files/file_path.h"
#include "saver/run_config.h"

namespace saver {

enum class LoadScope {
    kTrailer,   // the preview: the trailer alone
    kSettings,  // the configuration box: trailer, strings and settings
    kShow,      // the slideshow: everything, the record and melody tables too
};

// Fills `run` (its mode stays) with what `scope` needs. Throws on any failure; `run` may then
// be partly filled.
void LoadRunConfig(const common::FilePath& program, LoadScope scope, RunConfig& run);

}  // namespace saver
