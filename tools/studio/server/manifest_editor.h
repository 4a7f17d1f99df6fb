#pragma once
// Edits of a manifest's text that touch only the lines they must: comments, blank lines, the order
// of keys and keys the studio does not know stay as the user wrote them. Positions come from the
// TOML library's parse of the text (through the manifest reader's ASCII rewrite, which keeps
// lines and the text before every value as they are); every edit parses the result again, so an
// edit that would not read as TOML is refused with the text unchanged.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace studio {

class EditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A table of the manifest: a single one ("saver") or one of an array of tables ("item", 2).
struct TableRef {
    std::string name;
    std::optional<int> index;
};

// An [[item]] or [[items]] table, in the order the manifest lists them.
struct Entry {
    std::string table;  // "item" or "items"
    int index = 0;      // within its own array
};

class ManifestEditor {
public:
    // Throws EditError when the text does not read as TOML.
    explicit ManifestEditor(std::string text);

    const std::string& text() const { return text_; }

    // Sets `dottedKey` ("seconds", "caption.text") of the table to `literal`, a TOML value as text.
    // A key that is there gets its value replaced in place (a comment after it stays); a new key goes
    // after the table's last line, into the sub-table's own section when it has a header. A missing
    // single table is added at the end; a missing element of an array is an error.
    void Set(const TableRef& table, std::string_view dottedKey, std::string_view literal);
    // Removes the key's lines; a key that is not there is no error.
    void Unset(const TableRef& table, std::string_view dottedKey);

    std::vector<Entry> Entries() const;
    // Moves entry `from` (its header, sub-tables and the comment lines right above it) before entry
    // `before`; `before` == the number of entries moves it after the last one.
    void MoveEntry(int from, int before);
    void RemoveEntry(int entry);
    // Puts `tables` (one or more complete [[item]]/[[items]] tables) before entry `before`, or after
    // the last entry (at the end when there is none) when `before` is the number of entries.
    void InsertEntries(int before, std::string_view tables);
    // The lines of an entry: its comment lines, header, keys and sub-tables.
    std::string EntryText(int entry) const;
    // Replaces an entry's lines with `tables`.
    void ReplaceEntry(int entry, std::string_view tables);

    // The line ending new lines get: the one the file already uses.
    const std::string& newline() const { return newline_; }

private:
    struct Block {
        int first, end;  // lines [first, end)
    };
    void Reparse(std::string text);
    Block EntryBlock(int entry) const;
    void ReplaceLines(int first, int end, std::string_view replacement);

    std::string text_;
    std::string newline_ = "\n";
    std::vector<std::string> lines_;  // without their '\n'
    // What a parse found: every table with a header line, and the entries' header lines.
    struct Header {
        int line;         // 0-based
        bool topLevel;    // a root table or an element of a root array of tables
    };
    std::vector<Header> headers_;
    std::vector<Entry> entries_;
    std::vector<int> entryLines_;
};

// A TOML basic string holding `text` (UTF-8), with the escapes TOML needs.
std::string TomlString(std::string_view text);

}  // namespace studio
