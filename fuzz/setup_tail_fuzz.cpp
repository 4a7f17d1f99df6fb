// Reads arbitrary files as installers and uninstallers. A tail the reader accepts must describe
// the file exactly (its pieces in order, adding up to the file size), its record must survive
// being written and read again, and the uninstaller written from it must read back with the same
// texts. A refused tail gives a reason and, when the language range is trusted, one inside the file.

#include <span>
#include <vector>

#include "common/package/byte_source.h"
#include "common/setup/setup_record.h"
#include "common/setup/setup_tail.h"
#include "common/setup/setup_writer.h"
#include "fuzz_input.h"

namespace {

using setup::ByteRange;

bool Within(const ByteRange& r, uint64_t size) { return r.offset <= size && r.size <= size - r.offset; }
uint64_t End(const ByteRange& r) { return r.offset + r.size; }

std::span<const uint8_t> Bytes(std::span<const uint8_t> file, const ByteRange& r) {
    return file.subspan(size_t(r.offset), size_t(r.size));
}

bool Same(std::span<const uint8_t> a, std::span<const uint8_t> b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> file(data, size);
    const package::MemorySource source(file);
    const setup::SetupTail tail = setup::ReadSetupTail(source);
    if (tail.languageReadable) fuzz::Check(Within(tail.language, size));
    if (!tail.ok()) {
        fuzz::Check(!tail.damage.empty());
        return 0;
    }

    fuzz::Check(tail.mode != setup::SetupMode::Unknown);
    const uint64_t recordAt = size - uint64_t(setup::kTailSize);
    fuzz::Check(tail.image.offset == 0 && End(tail.setupData) == recordAt);
    fuzz::Check(tail.readme.offset == tail.setupData.offset && End(tail.readme) == tail.licence.offset &&
                End(tail.licence) == tail.language.offset && End(tail.language) == End(tail.setupData));
    if (tail.mode == setup::SetupMode::Installer) {
        fuzz::Check(tail.saverFile.offset == End(tail.image) && End(tail.saverFile) == tail.setupData.offset);
    } else {
        fuzz::Check(End(tail.image) == tail.setupData.offset);
    }

    const auto written = setup::WriteSetupRecord(tail.record);
    fuzz::Check(setup::ReadSetupRecord(written) == tail.record);

    package::VectorSink sink;
    fuzz::Check(setup::WriteUninstaller(source, tail, "C:\\Screen Savers\\Fuzz.scr", sink));
    const std::vector<uint8_t>& uninstaller = sink.bytes();
    const setup::SetupTail again = setup::ReadSetupTail(package::MemorySource(uninstaller));
    fuzz::Check(again.ok() && again.mode == setup::SetupMode::Uninstaller);
    fuzz::Check(again.record.FileName == "C:\\Screen Savers\\Fuzz.scr" && again.record.Title == tail.record.Title);
    fuzz::Check(Same(Bytes(uninstaller, again.readme), Bytes(file, tail.readme)) &&
                Same(Bytes(uninstaller, again.licence), Bytes(file, tail.licence)) &&
                Same(Bytes(uninstaller, again.language), Bytes(file, tail.language)));
    fuzz::Check(Same(Bytes(uninstaller, again.image), Bytes(file, tail.image)));
    return 0;
}
