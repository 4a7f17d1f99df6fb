/*
 * Tests the checks that keep every name setup writes inside the install folder. IsPlainName
 * accepts a single file name and refuses these: paths and separators, colons, control characters,
 * names that are empty or only dots and spaces, and device names whose whole stem is one.
 * ChooseNameWords takes the Readme, Uninstall and Preview words from a language table's Setup
 * section. Any word that would not make a plain name falls back to English and is listed in
 * refused. MakeInstallNames builds every file and shortcut name from those words and returns
 * nothing when the title or the saver file name is not plain.
 */
#include <gtest/gtest.h>

#include "common/language.h"
#include "common/setup/install_names.h"

namespace {

using namespace setup;

TEST(IsPlainName, Cases) {
    struct Row {
        const char* name;
        bool plain;
    };
    const Row rows[] = {
        {"Ocean Waves", true},
        {"Ocean Waves.scr", true},
        {"Joe\"s Saver", true},  // the file system refuses it; it leads nowhere else
        {"Oc\xE9" "an", true},
        {"a.b.c", true},
        {".hidden", true},
        {"CONSOLE", true},  // a device name only when the whole stem is one
        {"COMA", true},
        {"LPT10", true},
        {"", false},
        {".", false},
        {"..", false},
        {"...", false},  // trailing dots are dropped: the folder itself
        {" ", false},
        {". .", false},
        {"..\\..\\escaped", false},
        {"a\\b", false},
        {"a/b", false},
        {"C:x", false},       // a drive-relative path
        {"file:stream", false},  // an alternate data stream
        {"tab\there", false},
        {"CON", false},
        {"con", false},
        {"Nul.txt", false},
        {"CON .txt", false},
        {"aux.tar.gz", false},
        {"PRN", false},
        {"COM1", false},
        {"com9.scr", false},
        {"LPT1", false},
        {"lpt3.lnk", false},
        {"CONIN$", false},
        {"conout$.txt", false},
    };
    // The name is quoted in the message so that empty and all-space rows can be told apart.
    for (const Row& r : rows) EXPECT_EQ(IsPlainName(r.name), r.plain) << '"' << r.name << '"';
}

// Parses the language text with the Setup section, then chooses words for the given title and
// saver file name.
NameWords Words(std::string_view language, std::string_view title = "Ocean", std::string_view file = "Ocean.scr") {
    return ChooseNameWords(common::LanguageTable::Parse(language, "Setup"), title, file);
}

TEST(NameWords, TranslationsThatLeaveTheFolderFallBackToEnglish) {
    struct Row {
        const char* language;
        const char* readme;
        const char* uninstall;
        const char* preview;
        std::vector<std::string> refused;
    };
    const Row rows[] = {
        {"", "Readme", "Uninstall", "Preview", {}},
        {"Setup\nReadme=Liesmich\nUninstall=Entfernen\nPreview=Vorschau\n", "Liesmich", "Entfernen", "Vorschau", {}},
        {"Setup\nReadme=..\\..\\..\\escaped\nUninstall=..\\..\\..\\unesc\n", "Readme", "Uninstall", "Preview",
         {"Readme", "Uninstall"}},
        {"Setup\nPreview=a/b\n", "Readme", "Uninstall", "Preview", {"Preview"}},
        {"Setup\nReadme=CON\n", "Readme", "Uninstall", "Preview", {"Readme"}},  // "CON.lnk" is the console
        {"Setup\nUninstall=x:\n", "Readme", "Uninstall", "Preview", {"Uninstall"}},
        {"Setup\nReadme=\n", "", "Uninstall", "Preview", {}},  // ".lnk" and "Ocean .txt" stay inside
        // Only the words that become names are checked: another entry may hold anything.
        {"Setup\nCancel=..\\x\nReadme=Lies mich\n", "Lies mich", "Uninstall", "Preview", {}},
    };
    for (const Row& r : rows) {
        const NameWords w = Words(r.language);
        EXPECT_EQ(w.readme, r.readme) << r.language;
        EXPECT_EQ(w.uninstall, r.uninstall) << r.language;
        EXPECT_EQ(w.preview, r.preview) << r.language;
        // refused is a vector, so both the key names and their order must match.
        EXPECT_EQ(w.refused, r.refused) << r.language;
    }
}

TEST(InstallNames, EveryNameFromTheCheckedWords) {
    const auto names = MakeInstallNames("Ocean Waves", "C:\\Savers\\Ocean_Wa.scr",
                                        Words("Setup\nReadme=Liesmich\nUninstall=Entfernen\nPreview=Vorschau\n",
                                              "Ocean Waves", "Ocean_Wa.scr"));
    ASSERT_TRUE(names);
    // Only the name part of the saver path is kept.
    EXPECT_EQ(names->saverFile, "Ocean_Wa.scr");
    EXPECT_EQ(names->readmeFile, "Ocean Waves Liesmich.txt");
    // The uninstall word is lower-cased, and the saver's .scr becomes .exe.
    EXPECT_EQ(names->uninstallerFile, "entfernen Ocean_Wa.exe");
    EXPECT_EQ(names->group, "Ocean Waves");
    EXPECT_EQ(names->previewShortcut, "Vorschau Ocean Waves.lnk");
    // The readme shortcut uses the word alone, without the title.
    EXPECT_EQ(names->readmeShortcut, "Liesmich.lnk");
    EXPECT_EQ(names->uninstallShortcut, "Entfernen Ocean Waves.lnk");
}

TEST(InstallNames, ATitleOrFileNameThatLeavesTheFolderIsRefused) {
    struct Row {
        const char* title;
        const char* file;
        bool usable;
    };
    const Row rows[] = {
        {"Ocean", "Ocean.scr", true},
        {"Ocean", "C:\\Savers\\Ocean.scr", true},  // the uninstaller's record: only the name counts
        {"..", "__.scr", false},
        {".", "x.scr", false},
        {"", "x.scr", false},
        {"   ", "x.scr", false},
        {"CON", "x.scr", false},
        {"a\\b", "x.scr", false},
        {"Ocean", "", false},
        {"Ocean", "C:\\Savers\\..", false},
        {"Ocean", "NUL.scr", false},
    };
    for (const Row& r : rows) {
        // An empty language text gives English words, so only the title and the file name decide
        // each row.
        const auto names = MakeInstallNames(r.title, r.file, Words("", r.title, r.file));
        EXPECT_EQ(names.has_value(), r.usable) << '"' << r.title << "\" \"" << r.file << '"';
    }
}

}  // namespace
