#pragma once
// What the package's records say about a frame, in the composition's terms: background settings,
// item captions, the size mode in force, and the bytes of an entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/package/byte_source.h"
#include "common/package/entries.h"
#include "common/package/reader.h"
#include "gfx/compose/background.h"
#include "gfx/compose/caption.h"

namespace slide {

compose::BackgroundSettings BackgroundSettingsOf(const package::TSCFixedSizeInfo& trailer);

// The item's caption; its text is empty when the item has none.
compose::OverlayText CaptionOf(const package::TSCItemInfo& item);

// The item's own size mode, or the setting when it has none (-1).
int SizeModeOf(const package::TSCItemInfo& item, const package::TSCFixedSizeInfo& trailer);

// The entry inflated into memory; empty when it cannot be read whole, and then `problem` (when
// given) says how much came out.
std::vector<uint8_t> ReadEntry(const package::ByteSource& file, const package::EntryLocation& entry,
                               std::string* problem = nullptr);

enum class ItemKind { kPicture, kGif, kVideo, kFlash };

// By the stored extension, compared in upper case.
ItemKind KindOfExtension(std::string_view ext);

}  // namespace slide
