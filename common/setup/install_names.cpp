/*
 * Derives the installed file and shortcut names from the title, the saver file name and translated
 * words, refusing any name the file system would not take as one plain file name. ChooseNameWords
 * falls back to the English word for each translation that yields an unusable name and records it
 * in `refused`, so MakeInstallNames receives words that have already been screened.
 */
#include "common/setup/install_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "common/setup/setup_names.h"

namespace setup {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    // Compares letter by letter ignoring ASCII case, so "con" matches "CON"; different lengths
    // never match.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool IsDeviceName(std::string_view name) {
    // The system takes the part before the first dot, without trailing blanks, as the device.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    // "nul.txt" and "NUL .x" both have the stem NUL and are refused.
    static constexpr std::array<std::string_view, 6> kFixed = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::any_of(kFixed.begin(), kFixed.end(), [&](std::string_view d) { return SameLetters(stem, d); })) return true;
    // Only COM0..COM9 and LPT0..LPT9 match; "COM10" has a five-letter stem and passes.
    return stem.size() == 4 && (SameLetters(stem.substr(0, 3), "COM") || SameLetters(stem.substr(0, 3), "LPT")) &&
           stem[3] >= '0' && stem[3] <= '9';
}

}  // namespace

bool IsPlainName(std::string_view name) {
    // The empty name and names made only of dots and blanks are refused.
    if (name.find_first_not_of(". ") == std::string_view::npos) return false;
    for (const char c : name) {
        // Control characters, path separators and the drive colon would make the name more than a
        // single file name.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == '/' || c == ':') return false;
    }
    return !IsDeviceName(name);
}

NameWords ChooseNameWords(const common::LanguageTable& translations, std::string_view title,
                          std::string_view saverFileName) {
    const std::string saver = FileNamePart(saverFileName);
    NameWords words;
    auto choose = [&](std::string_view english, auto namesFrom) {
        std::string word = translations.Translate(english);
        // Every name built from the word must be plain; the first that is not records the English
        // word as refused and makes the English word serve for all of that word's names.
        for (const std::string& name : namesFrom(word)) {
            if (!IsPlainName(name)) {
                words.refused.emplace_back(english);
                return std::string(english);
            }
        }
        return word;
    };
    words.readme = choose("Readme", [&](const std::string& w) {
        return std::array{ReadmeFileName(title, w), ReadmeShortcutName(w)};
    });
    words.uninstall = choose("Uninstall", [&](const std::string& w) {
        return std::array{UninstallerFileName(w, saver), UninstallShortcutName(w, title)};
    });
    words.preview = choose("Preview", [&](const std::string& w) { return std::array{PreviewShortcutName(w, title)}; });
    return words;
}

std::optional<InstallNames> MakeInstallNames(std::string_view title, std::string_view fileName, const NameWords& words) {
    InstallNames names;
    names.saverFile = FileNamePart(fileName);
    names.group = std::string(title);
    // The saver file is only the file-name part of `fileName`, while the group is the title
    // exactly as given.
    if (!IsPlainName(names.saverFile) || !IsPlainName(names.group)) return std::nullopt;
    names.readmeFile = ReadmeFileName(title, words.readme);
    names.uninstallerFile = UninstallerFileName(words.uninstall, names.saverFile);
    names.previewShortcut = PreviewShortcutName(words.preview, title);
    names.readmeShortcut = ReadmeShortcutName(words.readme);
    names.uninstallShortcut = UninstallShortcutName(words.uninstall, title);
    // The English words always give plain names with a plain title and file name; a translation
    // that does not was already replaced by its English word.
    for (const std::string* name : {&names.readmeFile, &names.uninstallerFile, &names.previewShortcut,
                                    &names.readmeShortcut, &names.uninstallShortcut}) {
        if (!IsPlainName(*name)) return std::nullopt;
    }
    return names;
}

}  // namespace setup
