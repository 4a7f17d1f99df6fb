#pragma once
// Reading a package from the end of a program file.
//
// The steps are separate so that a caller can do its own work between them in the documented
// order (the saver loads its language table and settings after the strings and before the record
// tables, and reads the record tables only outside its configuration box):
//
//   Package p = ReadTrailer(src);   // trailer, magic, package start, section layout
//   ReadStrings(src, p);            // the 18 strings
//   ReadRecordTables(src, p);       // items, masks, enter sounds
//   ReadMelodyTable(src, p);        // melodies
//
// Each step throws PackageError when the bytes cannot be what a package holds. Beyond the reads
// themselves the reader checks the layout: no negative size or count, sections that add up to
// `PackageSize`, record tables inside their sections, strings inside the package and every
// entry's data between the package start and the trailer, item references to existing masks and
// sounds. So no input makes it read, allocate or point anywhere past the file, and everything a
// later step extracts lies inside the package.

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "common/package/byte_source.h"
#include "common/package/layout.h"
#include "common/package/records.h"

namespace package {

// The text a user sees, whatever the reason, when the package (or the settings read with it)
// cannot be used. Lines are separated by CR LF.
inline constexpr std::string_view kReadFailureMessage =
    "The screen saver can not run because of one of the following reasons:\r\n"
    "\r\n"
    "* The file is corrupted\r\n"
    "* Your computer is out of resources\r\n"
    "* Windows error";

// What the engine says when it is started as it comes out of the build, with no package appended:
// someone double-clicked saver.exe and needs to know what to do with it.
inline constexpr std::string_view kNoPackageMessage =
    "This is the slideshow screen saver engine on its own: it has no pictures yet.\r\n"
    "\r\n"
    "To make a screen saver from your photos, use scrpack, which comes with it:\r\n"
    "\r\n"
    "    scrpack init \"My Photos\"\r\n"
    "    scrpack build screensaver.toml -o \"My Photos.scr\"\r\n"
    "\r\n"
    "Then right-click \"My Photos.scr\" and choose Install, or run scrpack setup to make an installer.";

// Why a package was refused, in words for tools and tests; users get kReadFailureMessage.
class PackageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Package {
    TSCFixedSizeInfo Trailer;
    TSCVarSizeInfo Strings;
    std::vector<TSCItemInfo> ItemInfos;
    std::vector<TSCMelodyInfo> MelodyInfos;
    std::vector<TSCMaskInfo> MaskInfos;
    std::vector<TSCSoundInfo> SoundInfos;
    int64_t FileSize = 0;
    int64_t PackageStart = 0;  // FileSize - PackageSize

    // Absolute file offset of a section's first byte.
    int64_t SectionStart(Section section) const { return PackageStart + SectionOffset(Trailer, section); }
    // Absolute file offset of the trailer: the end of the last section.
    int64_t TrailerStart() const { return FileSize - kTailSize; }
};

Package ReadTrailer(const ByteSource& source);
void ReadStrings(const ByteSource& source, Package& package);
void ReadRecordTables(const ByteSource& source, Package& package);
void ReadMelodyTable(const ByteSource& source, Package& package);

// All four steps.
Package ReadPackage(const ByteSource& source);

}  // namespace package
