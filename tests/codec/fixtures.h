#pragma once
// Test fixtures of the decoder tests: pictures generated at test time by make_fixtures.py with
// ImageMagick and the libtiff tools, each with ImageMagick's own decode as the reference.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "gfx/bitmap32.h"

namespace codec_test {

// The fixture folder in the build tree; the first call in a process makes sure it is complete
// (the generator returns at once when it is) and fails the test when that is not possible.
std::filesystem::path FixtureDir();
std::filesystem::path Fixture(const std::string& fileName);
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

// ImageMagick's decode of a fixture: RGBA bytes, one or more frames of width x height.
struct Reference {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    int frames() const { return width > 0 && height > 0 ? int(rgba.size() / (size_t(width) * height * 4)) : 0; }
};
Reference LoadReference(const std::string& name);

// Empty when `got` matches frame `frame` of the reference within `tolerance` per channel;
// otherwise a description of the first differences. Pixels transparent in both have no colour.
std::string CompareToReference(const gfx::Bitmap32& got, const Reference& ref, int tolerance, int frame = 0);

}  // namespace codec_test
