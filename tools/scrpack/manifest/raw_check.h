#pragma once
// Whether a camera RAW file named by a file pattern or found by `scrpack init` gives a picture: a
// RAW without a usable preview JPEG is passed over with the reason, as files the saver cannot show
// are, instead of failing the build of a whole folder.

#include <filesystem>
#include <string>

namespace scrpack {

// Whether the path's extension names a camera RAW.
bool IsRawPath(const std::filesystem::path& path);

// Why the RAW file gives no picture; empty when it has a usable preview, and when it cannot be read
// (the build then reports that with the file's name).
std::string RawPreviewProblem(const std::filesystem::path& path);

}  // namespace scrpack
