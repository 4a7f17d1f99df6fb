/*
 * Writes installers and uninstallers in the layout that ReadSetupTail reads. WriteInstaller fills
 * the record's size fields from the pieces before writing anything, then throws on any failure.
 * WriteUninstaller copies ranges of an installer that has already been read, using its SetupTail,
 * and reports failure by returning false.
 */
#include "common/setup/setup_writer.h"

#include <limits>
#include <span>
#include <stdexcept>

namespace setup {

namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The sizes go into signed 32-bit fields, so anything above 2147483647 bytes is refused instead of
// turning negative.
int32_t Size32(uint64_t size, const char* what) {
    if (size > uint64_t(std::numeric_limits<int32_t>::max())) {
        throw std::runtime_error(std::string(what) + " is too large for the setup record (at most 2 GB)");
    }
    return int32_t(size);
}

void Put(package::ByteSink& out, std::span<const uint8_t> bytes) {
    if (!out.Write(bytes)) throw std::runtime_error("the installer cannot be written");
}

void PutAll(const package::ByteSource& source, package::ByteSink& out, const char* what) {
    // A short copy means that the source ended early or the sink failed, and both count as
    // failure.
    if (package::CopyRange(source, 0, source.Size(), out) != source.Size()) {
        throw std::runtime_error(std::string("cannot copy ") + what + " into the installer");
    }
}

}  // namespace

SetupRecord WriteInstaller(const package::ByteSource& image, const package::ByteSource& saverFile,
                           const SetupTexts& texts, SetupRecord record, package::ByteSink& out) {
    record.ReadmeSize = Size32(texts.readme.size(), "the readme");
    record.LicenceSize = Size32(texts.licence.size(), "the licence");
    record.LanguageSize = Size32(texts.language.size(), "the language table");
    // The sum is checked on its own, because three pieces that are each below the limit can still
    // exceed it together.
    record.SetupDataSize =
        Size32(texts.readme.size() + texts.licence.size() + texts.language.size(), "the setup data");
    // Includes the 930 bytes of record and marker, matching what ReadSetupTail subtracts to find
    // the saver file's size.
    record.EmbeddedSize =
        Size32(saverFile.Size() + uint64_t(record.SetupDataSize) + uint64_t(kTailSize), "the saver file");

    // The pieces follow the order that ReadSetupTail unpicks from the end of the file.
    PutAll(image, out, "the setup program");
    PutAll(saverFile, out, "the saver file");
    Put(out, Bytes(texts.readme));
    Put(out, Bytes(texts.licence));
    Put(out, Bytes(texts.language));
    Put(out, WriteSetupRecord(record));
    Put(out, Bytes(kInstallerMarker));
    return record;
}

bool WriteUninstaller(const package::ByteSource& installer, const SetupTail& tail, std::string_view installedPath,
                      package::ByteSink& out) {
    if (package::CopyRange(installer, tail.image.offset, tail.image.size, out) != tail.image.size) return false;
    if (package::CopyRange(installer, tail.setupData.offset, tail.setupData.size, out) != tail.setupData.size) {
        return false;
    }
    // Only FileName changes; the sizes still describe the setup data, which is copied unchanged,
    // so the uninstaller's tail adds up the same way.
    SetupRecord record = tail.record;
    // Keeping 255 characters leaves at least one zero byte in the 256-byte field.
    record.FileName = std::string(installedPath.substr(0, 255));
    return out.Write(WriteSetupRecord(record)) && out.Write(Bytes(kUninstallerMarker));
}

}  // namespace setup
