#pragma once
// Small helpers shared by the package tests: test data and byte patches of built packages.

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/package/layout.h"
#include "common/package/le.h"
#include "common/package/records.h"

namespace fixtures {

// Bytes that do not compress.
inline std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = uint8_t(rng());
    return v;
}

// Bytes that compress well, different per seed.
inline std::vector<uint8_t> Text(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = uint8_t("slideshow "[(i + seed) % 10]);
    return v;
}

// Overwrites a numeric trailer field of a complete program file.
inline void PatchTrailer(std::vector<uint8_t>& file, std::string_view field, int64_t value) {
    const size_t trailer = file.size() - size_t(package::kTailSize);
    for (const auto& f : package::FieldsOf<package::TSCFixedSizeInfo>()) {
        if (f.name != field) continue;
        if (f.kind == package::FieldKind::U8) file.at(trailer + f.offset) = uint8_t(value);
        else package::StoreI32(std::span(file).subspan(trailer), f.offset, int32_t(value));
        return;
    }
    throw std::invalid_argument("no trailer field " + std::string(field));
}

// A fresh empty folder under the system's temporary directory, removed with the object.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("package-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace fixtures
