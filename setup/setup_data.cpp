/*
 * Builds the SetupData for the program's own file in a fixed order: open the file, read its tail,
 * shorten the record's file name where the Windows version calls for it, load the language table,
 * then read the readme and licence and form the install names. Each failure writes a debug line
 * into `damage` and returns at once, so the fields after that step stay empty and ok() turns
 * false. CorruptedMessage reads only `translations`, which is why the language is loaded before
 * the tail's own damage is examined.
 */
#include "setup/setup_data.h"

#include "common/language.h"
#include "common/setup/setup_names.h"
#include "common/winversion.h"
#include "setup/shell_places.h"

namespace setup {

namespace {

// Sizes the string to `range.size` and fills it in place through ReadExact; nullopt whenever
// ReadExact reports failure.
std::optional<std::string> ReadText(const package::ByteSource& file, ByteRange range) {
    std::string text(range.size, '\0');
    if (!package::ReadExact(file, range.offset, std::span(reinterpret_cast<uint8_t*>(text.data()), text.size()))) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

SetupData ReadSetupData(const common::FilePath& ownPath) {
    SetupData data;
    data.ownPath = ownPath;
    data.file = SharedFile::Open(ownPath);
    if (!data.file) {
        data.damage = "the program's own file cannot be opened";
        return data;
    }
    data.tail = ReadSetupTail(*data.file);
    SetupRecord& record = data.tail.record;
    // Shortened here, before ChooseNameWords and MakeInstallNames run, so the install names are
    // built from the shortened file name.
    if (ShortensFileNames(common::GetWindowsVersionCode())) record.FileName = ShortenFileName(record.FileName);

    // Read ahead of the tail.ok() check, so a damaged file still gets a translated corrupted-file
    // message; failing to read the text is itself damage.
    if (data.tail.languageReadable) {
        if (const auto language = ReadText(*data.file, data.tail.language)) {
            data.language = *language;
            data.translations = common::LanguageTable::Parse(data.language, "Setup");
        } else {
            data.damage = "the language text cannot be read";
            return data;
        }
    }
    if (!data.tail.ok()) {
        data.damage = data.tail.damage;
        return data;
    }
    const auto readme = ReadText(*data.file, data.tail.readme);
    const auto licence = ReadText(*data.file, data.tail.licence);
    // Both texts must be read; one unreadable section makes the whole file unusable.
    if (!readme || !licence) {
        data.damage = "the readme or licence text cannot be read";
        return data;
    }
    data.readme = *readme;
    data.licence = *licence;
    const NameWords words = ChooseNameWords(data.translations, record.Title, record.FileName);
    // A refused translation is not an error: the English word stays in the name and only a trace
    // is left.
    for (const std::string& english : words.refused) {
        DebugTrace("setup: the translation of \"" + english + "\" cannot be part of a file name; the English word is used");
    }
    const std::optional<InstallNames> names = MakeInstallNames(record.Title, record.FileName, words);
    if (!names) {
        data.damage = "the title or the file name cannot name a file inside a folder";
        return data;
    }
    data.names = *names;
    return data;
}

std::string CorruptedMessage(const SetupData& data) {
    return data.translations.Translate("The file is corrupted. Setup can not continue.");
}

}  // namespace setup
