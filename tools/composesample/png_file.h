#pragma once

#include <string>

#include "gfx/bitmap32.h"

// Writes the bitmap as an 8-bit RGBA PNG; throws std::runtime_error naming the file on failure.
void WritePng(const std::string& path, const gfx::Bitmap32& bitmap);
