// Writes a starting corpus for setup_tail_fuzz into the folder given as the only argument: an
// installer with every text, one without, and an uninstaller made from the first.

#include <filesystem>
#include <string>
#include <vector>

#include "common/package/byte_source.h"
#include "common/setup/setup_tail.h"
#include "common/setup/setup_writer.h"
#include "seed_files.h"

namespace {

using fuzz::Repeat;
using fuzz::Save;

// Writes an installer into memory from fixed record fields, filler bytes standing for the setup
// program and the saver, and the given texts. The bytes are returned whatever WriteInstaller
// reports.
std::vector<uint8_t> Installer(const setup::SetupTexts& texts) {
    setup::SetupRecord record;
    record.FileName = "Seed.scr";
    record.Title = "Seed";
    record.LinkText = "https://example.org";
    record.MakeUninstallEntry = 1;
    record.MakeProgramsGroup = 1;
    record.BaseDirectory = "<Program Files>";
    record.SubDirectory = "Seed";
    const std::vector<uint8_t> image = Repeat("MZ setup ", 200);
    const std::vector<uint8_t> saver = Repeat("MZ saver ", 300);
    package::VectorSink out;
    setup::WriteInstaller(package::MemorySource(image), package::MemorySource(saver), texts, record, out);
    return out.Take();
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<std::filesystem::path> corpus = fuzz::CorpusFolder(argc, argv);
    if (!corpus) return 2;
    const std::filesystem::path& folder = *corpus;
    // Builds the full installer once from three non-empty texts. It is saved as a seed and is also
    // the source of the uninstaller below.
    const std::vector<uint8_t> full = Installer({"Read me\r\n", "Licence\r\n", "[Setup]\r\nNext=Weiter\r\n"});
    bool ok = Save(folder / "seed-installer", full);
    // `Installer({})` gives the same installer with every text left at its default.
    ok = Save(folder / "seed-bare-installer", Installer({})) && ok;
    const package::MemorySource source(full);
    package::VectorSink uninstaller;
    // The uninstaller is written from the tail as ReadSetupTail reads it back from the full
    // installer. A false result from WriteUninstaller clears ok, but the bytes are still saved
    // below.
    ok = setup::WriteUninstaller(source, setup::ReadSetupTail(source), "C:\\Seed\\Seed.scr", uninstaller) && ok;
    ok = Save(folder / "seed-uninstaller", uninstaller.bytes()) && ok;
    return ok ? 0 : 1;
}
