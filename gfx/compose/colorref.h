#pragma once
// Colour values as the content package stores them, and their conversion to opaque pixels.
//
// A value is a Windows colour 0x00BBGGRR; a negative value (top byte 0x80) names a system colour
// by its low byte; 0x1FFFFFFF is the "no colour" value. Conversion keeps the low 24 bits with red
// and blue swapped and makes the pixel opaque, so "no colour" converts to opaque white.

#include <cstdint>
#include <functional>

#include "gfx/bitmap32.h"

namespace compose {

using ColorRef = uint32_t;

inline constexpr ColorRef kNoColor = 0x1FFFFFFFu;

// The system colour of an index (the Windows layer passes GetSysColor).
using SystemColorLookup = std::function<ColorRef(int index)>;

constexpr bool IsSystemColor(ColorRef c) { return (c & 0x80000000u) != 0; }

constexpr ColorRef MakeColorRef(uint8_t r, uint8_t g, uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}

// Colour value without a system colour lookup: only its own bytes count.
constexpr gfx::Pixel ColorRefBytesToArgb(ColorRef c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// An opaque pixel back as the colour value the Windows drawing functions take.
constexpr ColorRef ArgbToColorRef(gfx::Pixel p) { return MakeColorRef(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)); }

// A system colour is resolved first; a lookup that is empty uses DefaultSystemColor.
gfx::Pixel ToArgb(ColorRef c, const SystemColorLookup& systemColors = {});

// The standard Windows 7 scheme, for rendering away from Windows; 0 for unknown indexes, as the
// system returns.
ColorRef DefaultSystemColor(int index);

}  // namespace compose
