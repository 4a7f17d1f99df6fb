#pragma once
// What `scrpack inspect` prints: every trailer field, the strings and every record table, as
// text or JSON, and the check that every entry inflates to its size.

#include <string>
#include <string_view>
#include <vector>

#include "common/codepage/code_page.h"
#include "common/package/entries.h"
#include "common/package/frame_entry.h"
#include "common/package/reader.h"
#include "common/version/version_resource.h"
#include "gfx/codec/meta/photo_meta.h"

namespace scrpack {

struct NamedEntry {
    std::string name;  // "item 0", "logo", ...
    package::EntryLocation location;
};

// Every entry that has data: single sections by name ("flash-control", "preview",
// "config-banner", "exit-banner", "logo", "background"), then "item N", "mask N", "sound N",
// "melody N".
std::vector<NamedEntry> PackageEntries(const package::Package& p);

// Extracts every entry into nothing and returns a line for each one that does not come out whole.
std::vector<std::string> VerifyEntries(const package::ByteSource& source, const package::Package& p);

// The version resource of the engine in front of the package: the program the screen saver runs.
version::VersionLookup EngineVersion(const package::ByteSource& source, const package::Package& p);

// Package texts are shown as characters of `page`, the code page the saver was built for. The
// photo-frame entry, when the package has one, follows the record tables ("photoFrame" in JSON).
std::string DescribeText(const package::Package& p, std::string_view fileName, const version::VersionLookup& engine,
                         const common::CodePage& page = common::CodePage::Windows1252(),
                         const package::FrameOptions* frame = nullptr);

// `problems` (from VerifyEntries) adds a "verify" member when given; `photos` (from ItemPhotos,
// one per item) a "photo" member to each item.
std::string DescribeJson(const package::Package& p, std::string_view fileName, const version::VersionLookup& engine,
                         const common::CodePage& page = common::CodePage::Windows1252(),
                         const std::vector<std::string>* problems = nullptr,
                         const package::FrameOptions* frame = nullptr,
                         const std::vector<gfx::codec::meta::PhotoMeta>* photos = nullptr);

}  // namespace scrpack
