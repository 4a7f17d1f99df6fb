#pragma once
// Edits of a manifest's text that touch only the lines they must: comments, blank lines, the order
// of keys and keys the studio does not know stay as the user wrote them. Positions come from the
// TOML library's parse of the text (through the manifest reader's ASCII rewrite, which keeps
// lines and the text before every value as they are); every edit parses the result again, so an
// edit that would not read as TOML is refused with the text unchanged.

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/scrpack/manifest/toml_text.h"

namespace studio {

class EditError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    // `key`: the manifest key the refusal is about ("item[2].mask"), as the reader names keys.
    EditError(const std::string& message, std::string key) : std::runtime_error(message), key_(std::move(key)) {}
    const std::string& key() const { return key_; }

private:
    std::string key_;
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

    // The root arrays of tables besides the entries ([[melody]], [[mask]], [[sound]]).
    int ArrayCount(std::string_view name) const;
    // Puts `tables` (complete tables of that array) after its last table; the first of an array
    // goes before the first entry, or at the end when there is none.
    void AppendToArray(std::string_view name, std::string_view tables);
    // Removes one table of the array: its header, keys, sub-tables and the comment lines above it.
    void RemoveFromArray(std::string_view name, int index);
    // Removes a single table ([logo]) the same way; a table that is not there is no error.
    void RemoveTable(std::string_view name);

    // The line ending new lines get: the one the file already uses.
    const std::string& newline() const { return newline_; }

private:
    struct Block {
        int first, end;  // lines [first, end)
    };
    void Reparse(std::string text);
    Block EntryBlock(int entry) const;
    // From the comment lines above a top-level header to the next top-level table (or its comments).
    Block BlockAt(int header) const;
    // The header line of an array's element; throws when it has none.
    int ArrayHeader(std::string_view name, int index) const;
    // `tables` with this file's line ends, every line ended.
    std::string InLineEnds(std::string_view tables) const;
    // Puts `tables` at line `at`, with a blank line between it and the text on either side.
    void InsertBlock(int at, std::string_view tables);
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
    std::map<std::string, std::vector<int>> arrays_;  // header lines of each root array's tables
};

// A TOML basic string holding `text` (UTF-8), quoted as `scrpack init` quotes.
using scrpack::TomlString;

}  // namespace studio
