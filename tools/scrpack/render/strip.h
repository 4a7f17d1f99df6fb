#pragma once
// Pictures of one size laid out in a grid, left to right and then down, on a grey sheet with a
// gap between them, so frames of dark and light effects both stand apart.

#include "gfx/bitmap32.h"
#include "gfx/rect.h"

namespace scrpack {

inline constexpr int kStripGap = 4;
inline constexpr gfx::Pixel kStripSheet = 0xFF808080u;

class Strip {
public:
    // `columns` <= 0 puts every tile in one row. Throws std::runtime_error when the sheet would be
    // too large to allocate sensibly.
    Strip(int tileWidth, int tileHeight, int tiles, int columns);

    // Where tile `index` (from 0) lies on the sheet.
    gfx::Rect TileRect(int index) const;
    // Copies `tile` (of the tile size) to its place.
    void Put(int index, const gfx::Bitmap32& tile);

    const gfx::Bitmap32& sheet() const { return sheet_; }

private:
    int tileWidth_, tileHeight_, columns_;
    gfx::Bitmap32 sheet_;
};

}  // namespace scrpack
