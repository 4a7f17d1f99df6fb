#pragma once
// Pictures reach the package upright, so the saver, `scrpack render` and any other viewer show them
// the same way: a file whose own orientation (EXIF in a JPEG, the Orientation tag of a TIFF) asks
// for a turn is stored turned, with no turn left to ask for.
//
// A JPEG turns losslessly in its DCT blocks. When its size leaves partial MCU blocks on an edge
// the turn moves, it is decoded upright and encoded again at the given quality instead: trimming
// those blocks would change the picture's size and cut up to 15 pixels off one edge, while one more
// JPEG generation at the fit quality keeps every pixel's place. A TIFF is decoded upright and
// stored as a PNG, which loses nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace scrpack {

// The turn (1..8, 1 for none) the picture file asks its viewers for: JPEG EXIF, TIFF tag.
int StoredOrientation(std::span<const uint8_t> bytes);

// Whether a file whose first bytes these are may ask for a turn: a JPEG whose EXIF (in the
// segments before its picture data) asks for one, and any TIFF, whose tags may sit anywhere. Lets a
// build that reads nothing else skip reading the rest of the others.
bool MayAskForTurn(std::span<const uint8_t> head);

struct UprightPicture {
    std::vector<uint8_t> bytes;
    std::string ext;  // ".jpg" or ".png"
    bool lossless = false;
    std::string problem;  // why it could not be turned; empty when `bytes` holds the picture
};

// The picture stored upright; none when it already is. `orientation` replaces the file's own when
// the file asks for none: a camera RAW's preview JPEG often carries no EXIF, the RAW says the turn.
std::optional<UprightPicture> StoreUpright(std::span<const uint8_t> bytes, int quality, int orientation = 1);

}  // namespace scrpack
