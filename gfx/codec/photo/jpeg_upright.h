#pragma once
// Storing a JPEG upright without decoding it: its DCT blocks turned as the EXIF orientation asks
// (libjpeg-turbo's lossless transform), every other marker kept, and the EXIF orientation set to 1
// so that no viewer turns it a second time.
//
// A turn is lossless only when the edges it moves hold whole MCU blocks (8 or 16 pixels, by the
// chroma subsampling): a partial block can only stay on the right or bottom edge. Such a JPEG is
// refused here, and the caller decides what to do instead.

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/codec/result.h"

namespace gfx::codec {

// The orientation a JPEG's EXIF asks for, read as the decoder reads it (the first APP1 EXIF block
// whose value is not 1); 1 when there is none.
int JpegOrientation(std::span<const uint8_t> jpeg);

// Sets the Orientation entry of every EXIF block of the JPEG to 1, in place.
void ResetJpegOrientation(std::span<uint8_t> jpeg);

// The JPEG turned upright from `orientation` (1..8), EXIF orientation 1. Fails when the size
// leaves partial MCU blocks on an edge the turn moves, when the declared size exceeds maxPixels, or
// when the data does not read.
Result<std::vector<uint8_t>> TurnJpegLosslessly(std::span<const uint8_t> jpeg, int orientation, uint64_t maxPixels);

}  // namespace gfx::codec
