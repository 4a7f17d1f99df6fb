#pragma once
// Byte patches of built packages, shared by the package and scrpack tests.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/package/layout.h"
#include "common/package/le.h"
#include "common/package/records.h"

namespace fixtures {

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

}  // namespace fixtures
