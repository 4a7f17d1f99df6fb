#pragma once
// The preview JPEG a camera RAW file carries beside its sensor data. The raw data itself is never
// developed: what the camera (or the raw converter that wrote a DNG) rendered into the file is
// what the builder takes.
//
// Where the previews sit, by the file's own structure (a bounded reader; nothing outside the
// file's bytes is read, every offset is checked):
// - TIFF-based RAWs (DNG, CR2, NEF, ARW, ORF, RW2 and PEF-like ones): every IFD reachable from the
//   header through the IFD chain and SubIFDs, each a JPEG found through JPEGInterchangeFormat, a
//   single JPEG strip, or Panasonic's JpgFromRaw tag;
// - RAF: the JPEG offset and length in its header;
// - CR3: the PRVW box inside Canon's preview "uuid" box.
// Only JPEGs a baseline or progressive decoder reads count (a DNG's lossless-JPEG raw data does
// not); of these the one with the most pixels is the preview. Its turn is the JPEG's own EXIF
// orientation when it has one, else the RAW's (IFD0 of a TIFF-based file).

#include <cstdint>
#include <span>

#include "gfx/codec/result.h"

namespace gfx::codec {

// A preview whose longer side is shorter than this is a thumbnail, not a picture for a screen.
inline constexpr int kMinRawPreviewSide = 640;

struct RawPreview {
    std::span<const uint8_t> jpeg;  // inside the RAW file's bytes
    int width = 0, height = 0;      // as stored, before any turn
    int orientation = 1;            // the RAW's own turn (1..8), for a JPEG that asks for none
};

// Whether the bytes start like one of the RAW containers above (a TIFF header counts: the
// extension decides between a TIFF picture and a RAW).
bool LooksLikeRaw(std::span<const uint8_t> bytes);

// The largest usable preview; fails with the reason when the file has none.
Result<RawPreview> FindRawPreview(std::span<const uint8_t> raw);

}  // namespace gfx::codec
