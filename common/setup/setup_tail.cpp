/*
 * Finds the parts of an installer or uninstaller by reading the record and the marker from the
 * file's last 930 bytes and checking the record's sizes against the file. The checks run in order,
 * and each failure returns the tail filled so far with a damage text. Once the setup-data ranges
 * are set, languageReadable stays true for every later failure. The marker then decides the mode
 * and where the program image ends.
 */
#include "common/setup/setup_tail.h"

#include <array>
#include <string_view>

namespace setup {

namespace {

SetupTail Damaged(SetupTail tail, std::string what) {
    tail.damage = std::move(what);
    return tail;
}

}  // namespace

SetupTail ReadSetupTail(const package::ByteSource& file) {
    SetupTail tail;
    const uint64_t size = file.Size();
    if (size < uint64_t(kTailSize)) return Damaged(tail, "the file is shorter than the setup record");

    std::array<uint8_t, SetupRecord::kSize> recordBytes{};
    std::array<uint8_t, kMarkerSize> marker{};
    const uint64_t recordAt = size - uint64_t(kTailSize);
    if (!package::ReadExact(file, recordAt, recordBytes) ||
        !package::ReadExact(file, recordAt + SetupRecord::kSize, marker)) {
        return Damaged(tail, "the setup record cannot be read");
    }
    tail.record = ReadSetupRecord(recordBytes);
    const SetupRecord& r = tail.record;

    // The sizes are widened to 64 bits, so the sum below cannot overflow int32_t.
    const int64_t sizes[] = {r.SetupDataSize, r.ReadmeSize, r.LicenceSize, r.LanguageSize};
    for (int64_t s : sizes) {
        if (s < 0) return Damaged(tail, "a setup-data size is negative");
    }
    if (int64_t(r.ReadmeSize) + r.LicenceSize + r.LanguageSize != r.SetupDataSize) {
        return Damaged(tail, "the readme, licence and language sizes do not add up to the setup-data size");
    }
    // The setup data sits directly before the record, so it must fit between the start of the file
    // and recordAt.
    if (uint64_t(r.SetupDataSize) > recordAt) return Damaged(tail, "the setup data reaches before the start of the file");

    tail.setupData = {recordAt - uint64_t(r.SetupDataSize), uint64_t(r.SetupDataSize)};
    tail.readme = {tail.setupData.offset, uint64_t(r.ReadmeSize)};
    tail.licence = {tail.readme.offset + tail.readme.size, uint64_t(r.LicenceSize)};
    tail.language = {tail.licence.offset + tail.licence.size, uint64_t(r.LanguageSize)};
    // From here on the language range lies inside the file, so a later failure can still show a
    // translated message.
    tail.languageReadable = true;

    // A length byte beyond its field would take characters of the next field.
    if (recordBytes[record_offset::BaseDirectory] > SetupRecord::kDirectorySize ||
        recordBytes[record_offset::SubDirectory] > SetupRecord::kDirectorySize) {
        return Damaged(tail, "a folder text is longer than its field");
    }

    const std::string_view text(reinterpret_cast<const char*>(marker.data()), marker.size());
    // An uninstaller carries no saver file: its image runs up to the setup data.
    if (text == kUninstallerMarker) {
        tail.mode = SetupMode::Uninstaller;
        tail.image = {0, tail.setupData.offset};
        return tail;
    }
    if (text != kInstallerMarker) return Damaged(tail, "the file ends with neither setup marker");

    tail.mode = SetupMode::Installer;
    // EmbeddedSize counts the saver file, the setup data, the record and the marker, so the saver
    // is what remains. For example, EmbeddedSize 5000 with 1000 setup-data bytes leaves 5000 -
    // 1930 = 3070 saver bytes, starting right after the image.
    const int64_t minimum = int64_t(r.SetupDataSize) + kTailSize;
    if (r.EmbeddedSize < minimum) return Damaged(tail, "the embedded size is smaller than the setup data it holds");
    // Checked against the file size so that the image size below cannot wrap around.
    if (uint64_t(r.EmbeddedSize) > size) return Damaged(tail, "the embedded size is larger than the file");
    tail.image = {0, size - uint64_t(r.EmbeddedSize)};
    tail.saverFile = {tail.image.size, uint64_t(r.EmbeddedSize - minimum)};
    return tail;
}

}  // namespace setup
