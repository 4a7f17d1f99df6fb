#pragma once
// Little-endian loads and stores on byte spans, independent of the host's byte order and of any
// structure padding.

#include <cstddef>
#include <cstdint>
#include <span>

namespace package {

inline uint16_t LoadU16(std::span<const uint8_t> bytes, size_t at) {
    return uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

inline int32_t LoadI32(std::span<const uint8_t> bytes, size_t at) {
    const uint32_t v = uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) | (uint32_t(bytes[at + 2]) << 16) |
                       (uint32_t(bytes[at + 3]) << 24);
    return static_cast<int32_t>(v);
}

inline void StoreU16(std::span<uint8_t> bytes, size_t at, uint16_t v) {
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
}

inline void StoreI32(std::span<uint8_t> bytes, size_t at, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
    bytes[at + 2] = uint8_t(v >> 16);
    bytes[at + 3] = uint8_t(v >> 24);
}

}  // namespace package
