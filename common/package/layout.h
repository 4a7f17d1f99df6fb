#pragma once
// Where the sections of a package lie.
//
// A program file is the engine image, then sections 1 to 11 without gaps, then the 220-byte
// trailer and the 10-byte magic. The package starts `PackageSize` bytes before the end of the file.

#include <array>
#include <cstdint>
#include <string_view>

#include "common/package/records.h"

namespace package {

inline constexpr std::string_view kMagic = "Quendavrix";
// Trailer plus magic: the bytes after the last section.
inline constexpr int64_t kTailSize = int64_t(TSCFixedSizeInfo::kSize) + int64_t(kMagic.size());

enum class Section : uint8_t {
    FlashControl = 1,
    Preview,
    ConfigBanner,
    ExitBanner,
    Logo,
    Items,
    Masks,
    EnterSounds,
    Background,
    Melodies,
    Strings,
};

inline constexpr std::array<Section, 11> kSections = {
    Section::FlashControl, Section::Preview,     Section::ConfigBanner, Section::ExitBanner,
    Section::Logo,         Section::Items,       Section::Masks,        Section::EnterSounds,
    Section::Background,   Section::Melodies,    Section::Strings,
};

// The section's name for messages and listings ("Items").
std::string_view SectionName(Section section);

// The section's size as the trailer states it (may be negative in a damaged trailer).
int32_t SectionSize(const TSCFixedSizeInfo& trailer, Section section);

// The section's start counted from the package start: the sum of the sizes before it.
int64_t SectionOffset(const TSCFixedSizeInfo& trailer, Section section);

// The package size the section sizes call for: their sum plus the trailer and the magic.
int64_t ExpectedPackageSize(const TSCFixedSizeInfo& trailer);

}  // namespace package
