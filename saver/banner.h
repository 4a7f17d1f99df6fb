#pragma once
// The configuration box's banner picture: the package's banner section when it holds a BMP, JPEG,
// PNG or GIF picture.

#include "common/files/file_path.h"
#include "common/package/reader.h"
#include "gfx/bitmap32.h"

namespace saver {

// Empty when the section is empty, unreadable or holds no picture of those formats.
gfx::Bitmap32 LoadBannerPicture(const common::FilePath& programPath, const package::Package& p);

}  // namespace saver
