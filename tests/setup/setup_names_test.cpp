/*
 * Tests the naming and text helpers used by setup. ShortenFileName shortens saver file names, and
 * ShortensFileNames decides for which version codes it applies. ExpandDefaultDirectory expands
 * directory macros. Further helpers build the uninstaller, readme and shortcut names, registry key
 * paths and path parts. The text helpers split lines and rewrite them with CRLF, round progress
 * percentages and put the title into messages.
 */
#include <gtest/gtest.h>

#include "common/setup/setup_names.h"
#include "common/setup/setup_text.h"

namespace {

using namespace setup;

// Traced example: for "Ocean Waves.scr" the stem is cut to eight characters, the space becomes an
// underscore and ".scr" is appended, giving "Ocean_Wa.scr".
TEST(ShortenFileName, Cases) {
    struct Row { const char* in; const char* want; };
    const Row rows[] = {
        {"Ocean Waves.scr", "Ocean_Wa.scr"},
        {"My Saver.scr", "My_Saver.scr"},      // eight characters before the dot: not cut
        {"a.b.scr", "a_b.scr"},
        {"NoDotAtAll-Name", "NoDotAtAll_Name"},  // no dot: length kept, last four untouched
        {" b-cd", "_b-cd"},                      // only the first length - 4 characters change
        {"ab c", "ab c"},                        // four characters or fewer: unchanged
        {"Sunset.scr", "Sunset.scr"},
        {"C:\\Savers\\Ocean Waves.scr", "C:\\Savers\\Ocean_Wa.scr"},  // the folder part stays
        {"D:Ocean Waves.scr", "D:Ocean_Wa.scr"},
        {"\xC4rger Welt.scr", "_rger_We.scr"},  // only ASCII letters and digits stay
        {"Twelve chars.txt", "Twelve_c.scr"},    // a cut name always gets ".scr"
    };
    for (const Row& r : rows) EXPECT_EQ(ShortenFileName(r.in), r.want) << r.in;
}

TEST(ShortenFileName, AppliesFromWindows2000On) {
    // Windows XP (6) and the codes from 2000 on shorten; 98 (1), NT 4 (4) and unknown (-1) keep.
    EXPECT_TRUE(ShortensFileNames(5));
    EXPECT_TRUE(ShortensFileNames(6));
    EXPECT_TRUE(ShortensFileNames(7));
    EXPECT_FALSE(ShortensFileNames(4));
    EXPECT_FALSE(ShortensFileNames(1));
    EXPECT_FALSE(ShortensFileNames(-1));
}

// Base and sub are trimmed of spaces, and each macro is replaced wherever it appears. The parts
// are joined with one backslash, and the result ends with one.
TEST(ExpandDefaultDirectory, Cases) {
    struct Row { const char* base; const char* sub; const char* want; };
    const Row rows[] = {
        {"<Windows>\\", "", "C:\\WINDOWS\\"},
        {"<Windows>", "", "C:\\WINDOWS\\"},
        {"<Program Files>", "\\Ocean Waves\\", "C:\\Program Files\\Ocean Waves\\"},
        {"  <Program Files>\\  ", "  \\Savers\\  ", "C:\\Program Files\\Savers\\"},
        {"<windows>", "", "<windows>\\"},                // macros are case-sensitive
        {"D:\\Savers", "Ocean", "D:\\Savers\\Ocean\\"},
        {"", "", "\\"},
        {"<Windows>\\<Windows>", "", "C:\\WINDOWS\\C:\\WINDOWS\\"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ExpandDefaultDirectory(r.base, r.sub, "C:\\WINDOWS", "C:\\Program Files"), r.want)
            << r.base << "|" << r.sub;
    }
}

// The word is lower-cased, followed by a space and the saver's name part, whose last extension
// becomes .exe; .exe is added when there is no extension.
TEST(SetupNames, UninstallerName) {
    struct Row { const char* word; const char* saver; const char* want; };
    const Row rows[] = {
        {"Uninstall", "Ocean_Wa.scr", "uninstall Ocean_Wa.exe"},
        {"Deinstallieren", "My_Saver.scr", "deinstallieren My_Saver.exe"},
        {"\xC9TEINDRE", "a.scr", "\xC9teindre a.exe"},  // only A to Z change case
        {"Uninstall", "NoExtension", "uninstall NoExtension.exe"},
        {"Uninstall", "a.b.scr", "uninstall a.b.exe"},
        {"Uninstall", "C:\\Savers\\x.scr", "uninstall x.exe"},
    };
    for (const Row& r : rows) EXPECT_EQ(UninstallerFileName(r.word, r.saver), r.want) << r.word << " " << r.saver;
}

TEST(SetupNames, ReadmeShortcutsAndKeys) {
    EXPECT_EQ(ReadmeFileName("Ocean Waves", "Readme"), "Ocean Waves Readme.txt");
    EXPECT_EQ(PreviewShortcutName("Preview", "Ocean Waves"), "Preview Ocean Waves.lnk");
    EXPECT_EQ(ReadmeShortcutName("Liesmich"), "Liesmich.lnk");
    EXPECT_EQ(UninstallShortcutName("Uninstall", "Ocean Waves"), "Uninstall Ocean Waves.lnk");
    EXPECT_EQ(UninstallKeyPath("Ocean Waves"), "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ocean Waves");
    // The uninstall command is the uninstaller path in double quotes.
    EXPECT_EQ(UninstallString("C:\\x\\uninstall a.exe"), "\"C:\\x\\uninstall a.exe\"");
    EXPECT_EQ(SettingsKeyPath("Ocean Waves"), "Software\\Lumivista\\Ocean Waves");
    EXPECT_EQ(FileNamePart("C:\\a\\b.scr"), "b.scr");
    EXPECT_EQ(DirectoryPart("C:\\a\\b.scr"), "C:\\a\\");
    // A name with no backslash has an empty directory part.
    EXPECT_EQ(DirectoryPart("b.scr"), "");
}

// SplitLines breaks on a lone \n, a lone \r or \r\n, and a final break adds no empty line;
// JoinLinesCrLf ends every line with \r\n.
TEST(SetupText, ReadmeLinesAreWrittenWithCrLf) {
    struct Row { const char* text; const char* file; size_t lines; };
    const Row rows[] = {
        {"one\ntwo\rthree\r\nfour", "one\r\ntwo\r\nthree\r\nfour\r\n", 4},
        {"ends with a break\r\n", "ends with a break\r\n", 1},
        {"blank\n\nline", "blank\r\n\r\nline\r\n", 3},
        {"", "", 0},
        {"\r\n", "\r\n", 1},
    };
    for (const Row& r : rows) {
        const auto lines = SplitLines(r.text);
        EXPECT_EQ(lines.size(), r.lines) << r.text;
        EXPECT_EQ(JoinLinesCrLf(lines), r.file) << r.text;
    }
}

// Halves round to even, and a total of zero gives 0.
TEST(SetupText, ProgressRoundsToNearest) {
    EXPECT_EQ(ProgressPercent(0, 100), 0);
    // 600576 / 2410172 is about 24.92, which rounds to 25.
    EXPECT_EQ(ProgressPercent(600576, 2410172), 25);  // the bar starts at the program image's share
    // 2409242 / 2410172 is about 99.96, which rounds to 100.
    EXPECT_EQ(ProgressPercent(2409242, 2410172), 100);
    EXPECT_EQ(ProgressPercent(1, 200), 0);            // 0.5 to even
    EXPECT_EQ(ProgressPercent(3, 200), 2);            // 1.5 to even
    EXPECT_EQ(ProgressPercent(5, 0), 0);
}

}  // namespace

namespace {

// Only the first %s is replaced, and the title is inserted literally. A later %s, or text without
// a placeholder, is left as it is.
TEST(SetupText, MessagesFillTheirFirstPlaceholderOnly) {
    using setup::FormatWithTitle;
    EXPECT_EQ(FormatWithTitle("There was an error installing %s. Installation is not complete.", "Ocean"),
              "There was an error installing Ocean. Installation is not complete.");
    EXPECT_EQ(FormatWithTitle("%s and %s", "a"), "a and %s");
    EXPECT_EQ(FormatWithTitle("100% sure: %s", "%s%d"), "100% sure: %s%d");  // the title is never a format
    EXPECT_EQ(FormatWithTitle("no placeholder", "x"), "no placeholder");
}

}  // namespace
