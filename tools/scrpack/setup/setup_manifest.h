#pragma once
// The [setup] table of a manifest: what `scrpack setup` puts into the installer's SetupRecord and
// setup data. Documented key by key in examples/README.md. Errors are ManifestErrors that name the
// key and its line.

#include <filesystem>
#include <optional>
#include <string_view>

#include "common/setup/setup_record.h"
#include "tools/scrpack/manifest/manifest.h"

namespace scrpack {

struct SetupManifest {
    setup::SetupRecord record;  // names, flags and folders; sizes are set when the installer is written
    std::optional<MediaFile> readme;
    std::optional<MediaFile> licence;
    std::optional<MediaFile> language;
};

// Parses the [setup] table of manifest text. `saverTitle` (the [saver] title, Windows-1252) is the
// installer's title: a setup.title may only repeat it, and it must fit the record and name the
// installer's files. A manifest without [setup] gets the defaults: file name = title + ".scr",
// every flag on, folder "<Program Files>\" + title.
SetupManifest ParseSetupManifest(std::string_view toml, const std::filesystem::path& baseFolder,
                                 std::string_view sourceName, std::string_view saverTitle);

SetupManifest LoadSetupManifest(const std::filesystem::path& file, std::string_view saverTitle);

}  // namespace scrpack
