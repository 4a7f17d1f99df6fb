#pragma once
// The version resource of a Windows program (what Explorer's Details tab shows), read without
// Windows: scrpack names the engine version a screen saver or installer was built with.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "common/package/byte_source.h"

namespace version {

struct VersionInfo {
    std::array<uint16_t, 4> fileVersion{};     // the fixed part: major, minor, patch, build
    std::array<uint16_t, 4> productVersion{};
    std::map<std::string, std::string> strings;  // the first string table, UTF-8: "ProductVersion" -> "1.0.0"

    // The "ProductVersion" text, or the fixed product version as "a.b.c.d" when the table lacks it.
    std::string ProductVersionText() const;
};

enum class VersionStatus {
    Found,
    NotAProgram,         // the bytes are not a Windows program
    NoVersionResource,   // a program that carries no version resource
    Damaged,             // the headers or the resource are inconsistent
};

struct VersionLookup {
    VersionStatus status = VersionStatus::NotAProgram;
    std::string problem;  // for Damaged
    VersionInfo info;     // for Found
};

// Reads the version resource of the program image that starts `source` and ends at `imageLimit`
// (a screen saver's package or an installer's payload follows the image; nothing past it is read).
VersionLookup ReadVersionResource(const package::ByteSource& source, uint64_t imageLimit);

// One line for people: "1.0.0", "none (not a Windows program)", "none (no version resource)" or
// "unreadable (<problem>)".
std::string DescribeVersion(const VersionLookup& lookup);

}  // namespace version
