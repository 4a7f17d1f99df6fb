/*
 * Converts between the 920-byte record and SetupRecord field by field, using the record_offset
 * offsets and little-endian 32-bit integers. Fixed texts are NUL-padded fields that are read up to
 * the first NUL or up to their capacity; the two folders are length-prefixed strings of at most
 * 250 characters. Writing starts from a zeroed array, so padding and the unused rest of each field
 * are zeros, and a text that fills its field exactly ends without a NUL.
 */
#include "common/setup/setup_record.h"

#include <algorithm>
#include <cstring>

#include "common/package/le.h"

namespace setup {

namespace {

using package::LoadI32;
using package::StoreI32;

// Without a NUL the whole capacity is taken, so a 256-character file name reads back in full.
std::string LoadText(std::span<const uint8_t> bytes, size_t at, size_t capacity) {
    const auto* first = reinterpret_cast<const char*>(bytes.data() + at);
    const size_t length = std::find(first, first + capacity, '\0') - first;
    return std::string(first, length);
}

void StoreText(std::span<uint8_t> bytes, size_t at, size_t capacity, std::string_view text) {
    // Only the text's own bytes are copied; the rest of the field keeps the fresh array's zeros,
    // and those end the text when it is read.
    const size_t n = std::min(text.size(), capacity);
    std::memcpy(bytes.data() + at, text.data(), n);
}

std::string LoadShortString(std::span<const uint8_t> bytes, size_t at) {
    // The length byte can hold up to 255, and the cap at 250 keeps the read inside the field's 251
    // bytes (417 + 251 = 668, where SubDirectory begins).
    const size_t length = std::min<size_t>(bytes[at], SetupRecord::kDirectorySize);
    return std::string(reinterpret_cast<const char*>(bytes.data() + at + 1), length);
}

void StoreShortString(std::span<uint8_t> bytes, size_t at, std::string_view text) {
    const size_t n = std::min(text.size(), SetupRecord::kDirectorySize);
    // n is at most 250, so it fits the single length byte.
    bytes[at] = uint8_t(n);
    std::memcpy(bytes.data() + at + 1, text.data(), n);
}

}  // namespace

SetupRecord ReadSetupRecord(std::span<const uint8_t, SetupRecord::kSize> bytes) {
    namespace o = record_offset;
    SetupRecord r;
    r.EmbeddedSize = LoadI32(bytes, o::EmbeddedSize);
    r.FileName = LoadText(bytes, o::FileName, SetupRecord::kFileNameSize);
    r.Title = LoadText(bytes, o::Title, SetupRecord::kTitleSize);
    r.LinkText = LoadText(bytes, o::LinkText, SetupRecord::kLinkTextSize);
    // The flags are single bytes copied as they are, so any nonzero value is kept rather than
    // reduced to 1.
    r.MakeUninstallEntry = bytes[o::MakeUninstallEntry];
    r.MakeProgramsGroup = bytes[o::MakeProgramsGroup];
    r.MakeDesktopShortcut = bytes[o::MakeDesktopShortcut];
    r.SetupDataSize = LoadI32(bytes, o::SetupDataSize);
    r.ReadmeSize = LoadI32(bytes, o::ReadmeSize);
    r.LicenceSize = LoadI32(bytes, o::LicenceSize);
    r.LanguageSize = LoadI32(bytes, o::LanguageSize);
    r.NeedsFlash = bytes[o::NeedsFlash];
    r.BaseDirectory = LoadShortString(bytes, o::BaseDirectory);
    r.SubDirectory = LoadShortString(bytes, o::SubDirectory);
    return r;
}

std::array<uint8_t, SetupRecord::kSize> WriteSetupRecord(const SetupRecord& r) {
    namespace o = record_offset;
    // Value-initialised, so the padding bytes 397 to 399 and the last byte, 919, stay zero.
    std::array<uint8_t, SetupRecord::kSize> bytes{};
    StoreI32(bytes, o::EmbeddedSize, r.EmbeddedSize);
    StoreText(bytes, o::FileName, SetupRecord::kFileNameSize, r.FileName);
    StoreText(bytes, o::Title, SetupRecord::kTitleSize, r.Title);
    StoreText(bytes, o::LinkText, SetupRecord::kLinkTextSize, r.LinkText);
    bytes[o::MakeUninstallEntry] = r.MakeUninstallEntry;
    bytes[o::MakeProgramsGroup] = r.MakeProgramsGroup;
    bytes[o::MakeDesktopShortcut] = r.MakeDesktopShortcut;
    StoreI32(bytes, o::SetupDataSize, r.SetupDataSize);
    StoreI32(bytes, o::ReadmeSize, r.ReadmeSize);
    StoreI32(bytes, o::LicenceSize, r.LicenceSize);
    StoreI32(bytes, o::LanguageSize, r.LanguageSize);
    bytes[o::NeedsFlash] = r.NeedsFlash;
    StoreShortString(bytes, o::BaseDirectory, r.BaseDirectory);
    StoreShortString(bytes, o::SubDirectory, r.SubDirectory);
    return bytes;
}

}  // namespace setup
