/*
 * Maps each section number to its name and to the trailer field holding its size. Section offsets
 * and the expected package size are derived from those sizes.
 */
#include "layout.h"

namespace package {

namespace {

struct SectionInfo {
    std::string_view name;
    // Pointer to the trailer member holding the section's size; ExitBanner, Logo and Background
    // use their stored-size fields.
    int32_t TSCFixedSizeInfo::*size;
};

// Indexed by section number - 1.
constexpr SectionInfo kSectionInfo[] = {
    {"FlashControl", &TSCFixedSizeInfo::FlashControlSize},
    {"Preview", &TSCFixedSizeInfo::PreviewSize},
    {"ConfigBanner", &TSCFixedSizeInfo::ConfigBannerSize},
    {"ExitBanner", &TSCFixedSizeInfo::ExitBannerStoredSize},
    {"Logo", &TSCFixedSizeInfo::LogoStoredSize},
    {"Items", &TSCFixedSizeInfo::ItemsSectionSize},
    {"Masks", &TSCFixedSizeInfo::MasksSectionSize},
    {"EnterSounds", &TSCFixedSizeInfo::EnterSoundsSectionSize},
    {"Background", &TSCFixedSizeInfo::BackgroundStoredSize},
    {"Melodies", &TSCFixedSizeInfo::MelodiesSectionSize},
    {"Strings", &TSCFixedSizeInfo::StringsSectionSize},
};

// Valid only for the eleven Section values, since it indexes the table directly.
const SectionInfo& InfoOf(Section section) { return kSectionInfo[size_t(section) - 1]; }

}  // namespace

std::string_view SectionName(Section section) { return InfoOf(section).name; }

int32_t SectionSize(const TSCFixedSizeInfo& trailer, Section section) { return trailer.*InfoOf(section).size; }

// Sums the sizes in kSections order up to the wanted section; for example, Items lies after
// FlashControl, Preview, ConfigBanner, ExitBanner and Logo.
int64_t SectionOffset(const TSCFixedSizeInfo& trailer, Section section) {
    int64_t offset = 0;
    for (Section s : kSections) {
        if (s == section) break;
        offset += SectionSize(trailer, s);
    }
    return offset;
}

int64_t ExpectedPackageSize(const TSCFixedSizeInfo& trailer) {
    int64_t total = kTailSize;
    for (Section s : kSections) total += SectionSize(trailer, s);
    return total;
}

}  // namespace package
