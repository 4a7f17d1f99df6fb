/*
 * Checks ReplaceAll and LanguageTable. Parse keeps the key=value lines of one section of a
 * language text. Translate returns the first value stored for an English string, with #13 written
 * as CR LF, or returns the string itself when no entry matches. A probe containing CR LF matches a
 * key written with #13.
 */
#include "common/language.h"

#include <gtest/gtest.h>

namespace {

using common::LanguageTable;
using common::ReplaceAll;

TEST(ReplaceAll, Cases) {
    struct Row { const char* text; const char* pattern; const char* repl; const char* want; };
    // Matches are replaced left to right and scanning resumes after each replacement. So "aaa"
    // gives six a's, and "aaaa" loses both "aa" pairs.
    const Row rows[] = {
        {"a#13b#13", "#13", "\r\n", "a\r\nb\r\n"},
        {"aaa", "a", "aa", "aaaaaa"},       // inserted text is not rescanned
        {"abcabc", "ABC", "x", "abcabc"},   // case-sensitive
        {"", "x", "y", ""},
        {"text", "", "y", "text"},          // empty pattern changes nothing
        {"%DIR%\\%DIR%", "%DIR%", "C:", "C:\\C:"},
        {"aaaa", "aa", "", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(ReplaceAll(r.text, r.pattern, r.repl), r.want) << r.text;
}

// Each row: language text, section loaded, English probe, expected result.
struct TranslateRow {
    const char* name;
    std::string text;
    // An empty section loads the entries of every section, including any that come before the
    // first section line.
    const char* section;
    std::string english;
    std::string want;
};

TEST(LanguageTable, Translate) {
    // A section line must equal the name exactly, in case and blanks, and a blank line ends the
    // section. A line splits at its first =, so "a=b=c" gives "b=c", and blanks around = stay part
    // of the key. In the NUL row, the explicit length keeps the NUL and the B=2 after it in the
    // string, but Parse stops at the NUL.
    const TranslateRow rows[] = {
        {"empty text", "", "Setup", "Next", "Next"},
        {"entry in requested section", "Setup\r\nNext=Weiter\r\n", "Setup", "Next", "Weiter"},
        {"entry in other section", "Screen Saver\r\nNext=Weiter\r\n", "Setup", "Next", "Next"},
        {"blank line ends section", "Setup\r\nBack=Zurueck\r\n\r\nNext=Weiter\r\n", "Setup", "Next", "Next"},
        {"before blank line still found", "Setup\r\nBack=Zurueck\r\n\r\nNext=Weiter\r\n", "Setup", "Back", "Zurueck"},
        {"blanks around = never match", "Setup\nCancel = Abbrechen\n", "Setup", "Cancel", "Cancel"},
        {"key case-sensitive", "Setup\ncancel=Abbrechen\n", "Setup", "Cancel", "Cancel"},
        {"two = signs", "Setup\na=b=c\n", "Setup", "a", "b=c"},
        {"first entry wins", "Setup\nClose=Schliessen\nClose=Zu\n", "Setup", "Close", "Schliessen"},
        {"#13 in value", "Setup\nHello=Hallo#13Welt\n", "Setup", "Hello", "Hallo\r\nWelt"},
        {"CR LF in probe matches #13 key", "Setup\nOne#13#13Two=Eins#13#13Zwei\n", "Setup", "One\r\n\r\nTwo",
         "Eins\r\n\r\nZwei"},
        {"empty section takes all", "Setup\nA=1\nScreen Saver\nB=2\n", "", "B", "2"},
        {"entries before first section", "A=1\nSetup\nB=2\n", "", "A", "1"},
        {"section name is case-sensitive", "setup\nA=1\n", "Setup", "A", "A"},
        {"bracketed section does not match", "[Setup]\nA=1\n", "Setup", "A", "A"},
        {"section line keeps blanks", "Setup \nA=1\n", "Setup", "A", "A"},
        {"empty value", "Setup\nA=\n", "Setup", "A", ""},
        {"bare CR and bare LF both break", "Setup\rA=1\nB=2", "Setup", "B", "2"},
        {"NUL ends the text", std::string("Setup\nA=1\n\0B=2\n", 16), "Setup", "B", "B"},
        {"no entry keeps argument with CR LF", "Setup\nA=1\n", "Setup", "x\r\ny", "x\r\ny"},
    };
    for (const auto& r : rows) {
        const LanguageTable table = LanguageTable::Parse(r.text, r.section);
        EXPECT_EQ(table.Translate(r.english), r.want) << r.name;
    }
}

TEST(LanguageTable, KeepsDuplicatesAndOrder) {
    const auto table = LanguageTable::Parse("Setup\r\nClose=A\r\nClose=B\r\nX=Y", "Setup");
    // Both Close entries count, and the last line X=Y counts even without a line break after it.
    EXPECT_EQ(table.size(), 3u);
}

TEST(LanguageTable, BeforeLoadingAndWithoutAnEntryGivesTheEnglishBack) {
    EXPECT_EQ(LanguageTable().Translate("Next"), "Next");  // a run without a language text
    const auto table = LanguageTable::Parse("Screen Saver\nClose=Fermer\n", "Screen Saver");
    EXPECT_EQ(table.Translate("Close"), "Fermer");
    EXPECT_EQ(table.Translate("About") + "...", "About...");  // decorations stay outside the key
}

}  // namespace
