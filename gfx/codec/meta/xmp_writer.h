#pragma once
// Carries what a photo said about itself into the picture the builder makes of it (a converted or
// fitted photo is encoded afresh, without its original's EXIF, IPTC and XMP blocks): one XMP packet
// in the properties ReadPhotoMeta reads back.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gfx/codec/meta/photo_meta.h"

namespace gfx::codec::meta {

// The packet; empty when the record holds nothing to write (a file time is not written).
std::string MakeXmpPacket(const PhotoMeta& meta);

// A JPEG with the packet in an APP1 segment after its SOI and any APP0, or a PNG with it in an
// uncompressed iTXt chunk after IHDR; the picture unchanged when it is neither, the packet is
// empty or it is too large for a JPEG segment.
std::vector<uint8_t> WithXmp(std::vector<uint8_t> picture, const std::string& packet);

}  // namespace gfx::codec::meta
