#pragma once
// How scrpack reports the version of a Windows program it finds inside a file (the engine of a
// screen saver, an installer's own program) in its JSON output, and its own version.

#include "common/version/version_resource.h"
#include "json_writer.h"

namespace scrpack {

// {"version": "1.0.0", "product": ..., "description": ...}, or {"version": null, "note": ...}
// when there is no version to show.
void JsonVersion(JsonWriter& w, const version::VersionLookup& lookup);

// This build's version, the project's one version number.
const char* OwnVersion();

}  // namespace scrpack
