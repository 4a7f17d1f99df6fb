#include "setup_builder.h"

#include "common/codepage/code_page.h"
#include "common/language.h"
#include "common/package/file_io.h"
#include "common/setup/install_names.h"
#include "common/setup/setup_names.h"
#include "common/setup/setup_tail.h"
#include "common/setup/setup_writer.h"
#include "tools/scrpack/common/atomic_file.h"
#include "tools/scrpack/common/input_checks.h"
#include "tools/scrpack/common/paths.h"

namespace scrpack {

namespace {

// Setup texts are read by the installer in one piece; keep them to a sensible size.
constexpr uint64_t kMaxText = 16u << 20;

std::string ReadText(const std::optional<MediaFile>& file) {
    if (!file) return {};
    std::error_code error;
    const std::optional<package::InputFile> in = package::InputFile::Open(file->path, error);
    if (!in) throw BuildError(file->key + ": cannot open " + PathToUtf8(file->path) + ": " + package::ErrorText(error));
    if (in->Size() > kMaxText) throw BuildError(file->key + ": " + PathToUtf8(file->path) + " is larger than 16 MB");
    std::string text(size_t(in->Size()), '\0');
    if (!package::ReadExact(*in, 0, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()))) {
        throw BuildError(file->key + ": cannot read " + PathToUtf8(file->path) + ": " + ReadFailureReason(*in));
    }
    return text;
}

// The installer builds file and shortcut names from the language file's "Readme", "Uninstall" and
// "Preview"; it would fall back to the English word for one that leaves its folder, so such a
// translation is an error here rather than a surprise there. Both forms of the saver's name count:
// the installer shortens it on most systems.
void CheckNameWords(const SetupManifest& manifest, const std::string& language) {
    if (!manifest.language) return;
    const common::LanguageTable table = common::LanguageTable::Parse(language, "Setup");
    const setup::SetupRecord& r = manifest.record;
    for (const std::string& fileName : {r.FileName, setup::ShortenFileName(r.FileName)}) {
        const setup::NameWords words = setup::ChooseNameWords(table, r.Title, fileName);
        if (words.refused.empty()) continue;
        const std::string& english = words.refused.front();
        throw BuildError(manifest.language->key + ": " + PathToUtf8(manifest.language->path) + ": the translation of \"" +
                         english + "\" (\"" + common::CodePage::Windows1252().ToUtf8(table.Translate(english)) +
                         "\") cannot be part of the installer's file names: a name made with it must not be blank, "
                         "\".\" or \"..\", a device name (CON, NUL, COM1, ...), or hold a separator (\\ / :)");
    }
}

package::InputFile OpenInput(const std::filesystem::path& path, const char* what) {
    std::error_code error;
    std::optional<package::InputFile> in = package::InputFile::Open(path, error);
    if (!in) throw BuildError(std::string("cannot open ") + what + " " + PathToUtf8(path) + ": " + package::ErrorText(error));
    return std::move(*in);
}

}  // namespace

InstallerResult BuildInstaller(const SetupManifest& manifest, const std::filesystem::path& setupProgram,
                               const std::filesystem::path& saverFile, const std::filesystem::path& output,
                               const std::atomic<bool>* cancel) {
    const std::string readme = ReadText(manifest.readme);
    const std::string licence = ReadText(manifest.licence);
    const std::string language = ReadText(manifest.language);
    CheckNameWords(manifest, language);
    std::vector<std::filesystem::path> inputs{setupProgram, saverFile};
    for (const auto* text : {&manifest.readme, &manifest.licence, &manifest.language}) {
        if (*text) inputs.push_back((*text)->path);
    }
    RefuseOutputAmongInputs(output, inputs);
    const package::InputFile image = OpenInput(setupProgram, "the setup program");
    const package::InputFile saver = OpenInput(saverFile, "the saver file");

    // A setup program that already carries a tail would nest installers.
    if (setup::ReadSetupTail(image).ok()) {
        throw BuildError(PathToUtf8(setupProgram) + " is already an installer or uninstaller; pass the plain setup.exe");
    }

    InstallerResult result;
    AtomicOutputFile out(output, cancel);
    try {
        result.record = setup::WriteInstaller(image, saver, {readme, licence, language}, manifest.record, out.sink());
    } catch (const std::runtime_error& e) {
        out.ThrowIfFailed();
        throw BuildError(PathToUtf8(output) + ": " + e.what());
    }
    out.Commit();
    result.fileSize = image.Size() + uint64_t(result.record.EmbeddedSize);
    return result;
}

}  // namespace scrpack
