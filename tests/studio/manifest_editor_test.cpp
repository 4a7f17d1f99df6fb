/*
 * Tests an editor that changes TOML text in place. Each check starts from one sample manifest and
 * compares the result with that sample after a single substring swap, so any other lost comment,
 * blank line, key or line end fails. Set and Unset find a table through TableRef: a name plus an
 * optional index among the tables of that name. The entry calls address the [[item]] and [[items]]
 * tables by their place in file order, and the array calls address other arrays of tables by name.
 * Bad input must throw EditError and leave the text as it was.
 */
#include "tools/studio/server/manifest_editor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using studio::EditError;
using studio::ManifestEditor;
using studio::TableRef;

// The sample holds what the edits must keep: a header comment, a comment after a value, a key the
// editor has no use for, a dotted key, an array split over two lines, a sub-table with its own
// header, comments above entries, and a list of other tables after the last entry.
const std::string kManifest =
    "# My show\n"
    "[saver]\n"
    "title = \"Sommer \xC3\xA9t\xC3\xA9\"   # the name \xE2\x80\x94 shown everywhere\n"
    "future_key = 7\n"
    "\n"
    "[defaults]\n"
    "seconds = 8\n"
    "\n"
    "# the cover\n"
    "[[item]]\n"
    "file = \"cover.jpg\"\n"
    "caption.text = \"Hello\"\n"
    "\n"
    "# every photo\n"
    "[[items]]\n"
    "files = [\"photos/**/*.jpg\",\n"
    "         \"photos/**/*.png\"]\n"
    "[items.caption]\n"
    "size = 14\n"
    "\n"
    "[[item]]\n"
    "file = \"end.jpg\"\n"
    "\n"
    "[[melody]]\n"
    "file = \"song.mp3\"\n";

// Only the first match is swapped. A missing from fails the calling test and returns the text
// unchanged, so a wrong expectation can't pass quietly. An empty from is found at 0, so swapping
// "" for "" returns the text as is; the absent-table case relies on this.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Each edit changes exactly the lines it must: the expected text is the original with one
// replacement, so a comment, a blank line or an unknown key lost anywhere shows as a difference.
TEST(ManifestEditor, SetChangesOnlyTheValueOrAddsOneLine) {
    // The table and key say where Set writes and literal is the TOML value text; from and to give
    // the expected result as one replacement of the sample.
    struct Case {
        const char* what;
        TableRef table;
        const char* key;
        const char* literal;
        std::string from, to;
    };
    // An index counts only tables of the same name, so {"item", 1} is the end.jpg table even
    // though the [[items]] table stands between the two [[item]] tables.
    const Case cases[] = {
        {"a value with a comment and non-ASCII text after it", {"saver", {}}, "title", "\"Winter\"",
         "\"Sommer \xC3\xA9t\xC3\xA9\"   #", "\"Winter\"   #"},
        {"a value of a later table", {"defaults", {}}, "seconds", "12", "seconds = 8", "seconds = 12"},
        {"a dotted key", {"item", 0}, "caption.text", "\"Hi\"", "caption.text = \"Hello\"", "caption.text = \"Hi\""},
        {"an array over two lines", {"items", 0}, "files", "[\"a/*.jpg\"]",
         "files = [\"photos/**/*.jpg\",\n         \"photos/**/*.png\"]", "files = [\"a/*.jpg\"]"},
        {"a new key goes after the table's last key, before the comment of the next table", {"defaults", {}}, "order",
         "\"random\"", "seconds = 8\n", "seconds = 8\norder = \"random\"\n"},
        {"a new key of a sub-table with a header goes into that section", {"items", 0}, "caption.bold", "true",
         "size = 14\n", "size = 14\nbold = true\n"},
        {"a new key of a sub-table without a header is dotted in its item", {"item", 1}, "caption.text", "\"Bye\"",
         "file = \"end.jpg\"\n", "file = \"end.jpg\"\ncaption.text = \"Bye\"\n"},
        {"a new key of a table that grew from dotted keys", {"item", 0}, "caption.size", "20",
         "caption.text = \"Hello\"\n", "caption.text = \"Hello\"\ncaption.size = 20\n"},
        {"a missing single table is added at the end", {"setup", {}}, "link", "\"https://x.example\"",
         "file = \"song.mp3\"\n", "file = \"song.mp3\"\n\n[setup]\nlink = \"https://x.example\"\n"},
    };
    // A fresh editor for each case, so every case is compared against the untouched sample.
    for (const Case& c : cases) {
        ManifestEditor editor(kManifest);
        editor.Set(c.table, c.key, c.literal);
        EXPECT_EQ(editor.text(), Replaced(kManifest, c.from, c.to)) << c.what;
    }
}

// Both physical lines of the split array go, with their final newline. Unsetting an absent key
// neither throws nor changes anything.
TEST(ManifestEditor, UnsetRemovesTheKeyLinesOnly) {
    ManifestEditor editor(kManifest);
    editor.Unset({"items", 0}, "files");
    EXPECT_EQ(editor.text(), Replaced(kManifest, "files = [\"photos/**/*.jpg\",\n         \"photos/**/*.png\"]\n", ""));
    editor.Unset({"items", 0}, "not_there");  // nothing to do
    EXPECT_EQ(editor.text(), Replaced(kManifest, "files = [\"photos/**/*.jpg\",\n         \"photos/**/*.png\"]\n", ""));
}

// [saver], [defaults] and [[melody]] are not entries. The third entry is the second [[item]], so
// its index is 1.
TEST(ManifestEditor, EntriesAreTheItemTablesInFileOrder) {
    const ManifestEditor editor(kManifest);
    const auto entries = editor.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].table, "item");
    EXPECT_EQ(entries[0].index, 0);
    EXPECT_EQ(entries[1].table, "items");
    EXPECT_EQ(entries[2].table, "item");
    EXPECT_EQ(entries[2].index, 1);
}

// An entry moves with its sub-tables and the comments right above it; what stands between entries
// (the melody after them) stays where it is.
TEST(ManifestEditor, MoveEntryCarriesItsSubTablesAndComment) {
    // The sample is cut into a head, three entries (each with the comment right above it) and a
    // tail. The ASSERT below proves these pieces rebuild the sample exactly, so the expectations
    // built from them match it.
    const std::string cover = "# the cover\n[[item]]\nfile = \"cover.jpg\"\ncaption.text = \"Hello\"\n";
    const std::string group =
        "# every photo\n[[items]]\nfiles = [\"photos/**/*.jpg\",\n         \"photos/**/*.png\"]\n[items.caption]\nsize = 14\n";
    const std::string end = "[[item]]\nfile = \"end.jpg\"\n";
    const std::string head = "# My show\n[saver]\ntitle = \"Sommer \xC3\xA9t\xC3\xA9\"   # the name \xE2\x80\x94 shown everywhere\n"
                             "future_key = 7\n\n[defaults]\nseconds = 8\n\n";
    const std::string tail = "\n[[melody]]\nfile = \"song.mp3\"\n";
    ASSERT_EQ(kManifest, head + cover + "\n" + group + "\n" + end + tail);

    ManifestEditor editor(kManifest);
    // Whatever the order, one blank line stays between neighbouring entries, and the blank line
    // before [[melody]] keeps its place.
    editor.MoveEntry(2, 0);
    EXPECT_EQ(editor.text(), head + end + "\n" + cover + "\n" + group + tail);
    // Target 3 is one past the last of three entries: end, now first, goes back to the end and the
    // sample is restored.
    editor.MoveEntry(0, 3);
    EXPECT_EQ(editor.text(), head + cover + "\n" + group + "\n" + end + tail);
    editor.MoveEntry(1, 0);
    EXPECT_EQ(editor.text(), head + group + "\n" + cover + "\n" + end + tail);
}

TEST(ManifestEditor, InsertAndRemoveEntries) {
    ManifestEditor editor(kManifest);
    // Inserting at 3, past the last entry, puts the new table after end.jpg's blank line and gives
    // it a blank line of its own before the melody.
    editor.InsertEntries(3, "[[item]]\nfile = \"new.jpg\"\n");
    EXPECT_EQ(editor.Entries().size(), 4u);
    EXPECT_EQ(editor.text(), Replaced(kManifest, "file = \"end.jpg\"\n\n", "file = \"end.jpg\"\n\n[[item]]\nfile = \"new.jpg\"\n\n"));
    // Removing index 3 first leaves indices 0 to 2 as they were. Removing 1 then drops the
    // [[items]] entry with its [items.caption] sub-table, while the cover keeps its comment.
    editor.RemoveEntry(3);
    editor.RemoveEntry(1);
    EXPECT_EQ(editor.Entries().size(), 2u);
    EXPECT_EQ(editor.text().find("photos/**"), std::string::npos);
    EXPECT_EQ(editor.text().find("[items.caption]"), std::string::npos);
    EXPECT_NE(editor.text().find("# the cover\n[[item]]"), std::string::npos);
}

// The lists of files besides the items: a table joins its list after the last one (the first of a
// list before the items), and goes with the comment right above it, whatever stands around.
TEST(ManifestEditor, ListTablesJoinAndLeaveTheirList) {
    const std::string song2 = "[[melody]]\nfile = \"two.mp3\"\n";
    const std::string mask = "[[mask]]\nfile = \"round.png\"\n";
    struct Case {
        const char* what;
        void (*edit)(ManifestEditor&, const std::string&);
        std::string argument, from, to;
    };
    const Case cases[] = {
        {"after the list's last table, here the end of the file", [](ManifestEditor& e, const std::string& t) { e.AppendToArray("melody", t); },
         song2, "file = \"song.mp3\"\n", "file = \"song.mp3\"\n\n" + song2},
        {"the first of a list before the first entry and its comment", [](ManifestEditor& e, const std::string& t) { e.AppendToArray("mask", t); },
         mask, "# the cover\n", mask + "\n# the cover\n"},
        {"a table of a list with the comment above it", [](ManifestEditor& e, const std::string&) { e.RemoveFromArray("melody", 0); },
         "", "\n[[melody]]\nfile = \"song.mp3\"\n", "\n"},
        {"a single table up to the comment of the next one", [](ManifestEditor& e, const std::string&) { e.RemoveTable("defaults"); },
         "", "[defaults]\nseconds = 8\n\n", ""},
        {"a single table that is not there", [](ManifestEditor& e, const std::string&) { e.RemoveTable("logo"); }, "", "", ""},
    };
    for (const Case& c : cases) {
        ManifestEditor editor(kManifest);
        c.edit(editor, c.argument);
        EXPECT_EQ(editor.text(), Replaced(kManifest, c.from, c.to)) << c.what;
    }
    // After the append the melody list has two tables. Removing index 0 then leaves only the new
    // one, standing where the old one stood.
    ManifestEditor twice(kManifest);
    twice.AppendToArray("melody", song2);
    EXPECT_EQ(twice.ArrayCount("melody"), 2);
    twice.RemoveFromArray("melody", 0);
    EXPECT_EQ(twice.text(), Replaced(kManifest, "file = \"song.mp3\"\n", "file = \"two.mp3\"\n"));

    // Here the list is an inline array under a key, not [[melody]] tables. Every array call
    // throws, whether for index 0, an index past the end or an append, and the text is untouched.
    const std::string inlineText = "melody = [{ file = \"a.mp3\" }]\n\n[saver]\ntitle = \"A\"\n";
    ManifestEditor inlineList(inlineText);
    EXPECT_THROW(inlineList.RemoveFromArray("melody", 0), EditError);
    EXPECT_THROW(inlineList.RemoveFromArray("melody", 1), EditError);
    EXPECT_THROW(inlineList.AppendToArray("melody", song2), EditError);
    EXPECT_EQ(inlineList.text(), inlineText);
}

TEST(ManifestEditor, CrLfFilesKeepTheirLineEnds) {
    // The inserted entry is written with \n, yet the new and changed lines all come out with \r\n
    // to match the file.
    ManifestEditor editor("[saver]\r\ntitle = \"A\"\r\n\r\n[[item]]\r\nfile = \"a.jpg\"\r\n");
    editor.Set({"saver", {}}, "title", "\"B\"");
    editor.Set({"saver", {}}, "fit", "\"none\"");
    editor.InsertEntries(0, "[[item]]\nfile = \"b.jpg\"\n");
    EXPECT_EQ(editor.text(), "[saver]\r\ntitle = \"B\"\r\nfit = \"none\"\r\n\r\n[[item]]\r\nfile = \"b.jpg\"\r\n\r\n[[item]]\r\nfile = \"a.jpg\"\r\n");
}

// Each bad edit throws before changing anything: an unterminated string, an index past the two
// item tables, a key that would make the dotted caption table a number, a key with a space, and a
// move from a missing entry. Text that isn't valid TOML is already refused by the constructor.
TEST(ManifestEditor, RefusesEditsThatBreakTheTomlAndKeepsTheText) {
    ManifestEditor editor(kManifest);
    EXPECT_THROW(editor.Set({"saver", {}}, "title", "\"unterminated"), EditError);
    EXPECT_THROW(editor.Set({"item", 7}, "file", "\"x.jpg\""), EditError);
    EXPECT_THROW(editor.Set({"item", 0}, "caption", "1"), EditError);
    EXPECT_THROW(editor.Set({"saver", {}}, "bad key", "1"), EditError);
    EXPECT_THROW(editor.MoveEntry(5, 0), EditError);
    EXPECT_EQ(editor.text(), kManifest);
    EXPECT_THROW(ManifestEditor("[saver\n"), EditError);
}

TEST(ManifestEditor, TomlStringEscapes) {
    EXPECT_EQ(studio::TomlString("a\"b\\c\nd\x01 \xC3\xA9"), "\"a\\\"b\\\\c\\nd\\u0001 \xC3\xA9\"");
}

}  // namespace
