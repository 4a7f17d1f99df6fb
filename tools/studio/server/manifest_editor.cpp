/*
 * Edits a TOML manifest as text, line by line, so that comments, order and layout outside the
 * touched lines stay as written. Each edit parses the current text with toml++ and uses the source
 * positions of tables and values to choose a range of lines. It then splices new text in through
 * ReplaceLines and reparses; a result that does not parse is rolled back and its EditError
 * rethrown. Reparse rebuilds the line list, the sorted header lines, the entries of the root
 * arrays "item" and "items" in file order, and the header line of each element of every root array
 * of tables.
 */
#include "manifest_editor.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>

#include "tools/scrpack/manifest/manifest.h"
#include "tools/scrpack/manifest/toml_text.h"

namespace studio {
namespace {

// A trailing newline gives no empty last line: "a\nb\n" gives {"a","b"}, while "a\n\nb" gives
// {"a","","b"}. A "\r" stays at the end of its line.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            if (start < text.size()) lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// A trailing "\r" is stripped too, so lines of CRLF files test the same as LF ones.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool IsComment(std::string_view line) { return Trimmed(line).starts_with('#'); }
bool IsBlank(std::string_view line) { return Trimmed(line).empty(); }

// The last `count` code points of a UTF-8 line.
std::string_view LastCodePoints(std::string_view line, size_t count) {
    size_t i = line.size();
    // Each step walks back over continuation bytes (10xxxxxx) to a lead byte, so a count of 1 on a
    // line ending in a two-byte character returns those two bytes.
    while (count > 0 && i > 0) {
        --i;
        while (i > 0 && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) --i;
        --count;
    }
    return line.substr(i);
}

bool IsAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Only bare keys are accepted: each part between dots must be non-empty and made of ASCII letters,
// digits, '_' and '-'. "sound.volume" gives {"sound","volume"}, while "a..b" or a quoted key
// throws.
std::vector<std::string> SplitKey(std::string_view dotted) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = dotted.find('.', start);
        const std::string_view part = dotted.substr(start, dot == std::string_view::npos ? dotted.npos : dot - start);
        const bool bare = !part.empty() && std::all_of(part.begin(), part.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        });
        if (!bare) throw EditError("\"" + std::string(dotted) + "\" is not a key the studio edits");
        parts.emplace_back(part);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

struct Parsed {
    std::string ascii;
    std::vector<std::string> asciiLines;
    toml::table root;
};

// Both kinds of failure become EditError. Positions in `root` refer to p.ascii, so its lines are
// kept beside the original ones for the column checks.
Parsed Parse(const std::string& text) {
    Parsed p;
    try {
        p.ascii = scrpack::AsciiTomlText(text, "manifest");
        p.root = toml::parse(p.ascii);
    } catch (const scrpack::ManifestError& e) {
        throw EditError(e.what());
    } catch (const toml::parse_error& e) {
        const auto& at = e.source().begin;
        throw EditError("manifest:" + std::to_string(at.line) + ": " + std::string(e.description()));
    }
    p.asciiLines = SplitLines(p.ascii);
    return p;
}

// ref.index picks an element of an array of tables; a negative or out-of-range index, or an
// element that is not a table, yields null.
toml::table* FindTable(toml::table& root, const TableRef& ref) {
    toml::node* node = root.get(ref.name);
    if (!node) return nullptr;
    if (ref.index) {
        toml::array* array = node->as_array();
        if (!array || *ref.index < 0 || size_t(*ref.index) >= array->size()) return nullptr;
        return (*array)[size_t(*ref.index)].as_table();
    }
    return node->as_table();
}

std::string Describe(const TableRef& ref) {
    // For example "items[2]" or "[meta]".
    return ref.index ? ref.name + "[" + std::to_string(*ref.index) + "]" : "[" + ref.name + "]";
}

// toml++ counts lines from 1; lines_ counts from 0.
int LineOf(const toml::node& node) { return int(node.source().begin.line) - 1; }

}  // namespace

ManifestEditor::ManifestEditor(std::string text) { Reparse(std::move(text)); }

// Parses before touching any member, so text that fails leaves the editor as it was.
void ManifestEditor::Reparse(std::string text) {
    Parsed p = Parse(text);
    text_ = std::move(text);
    // A single CRLF anywhere makes every inserted line use CRLF.
    newline_ = text_.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    lines_ = SplitLines(text_);
    headers_.clear();
    entries_.clear();
    entryLines_.clear();
    arrays_.clear();
    const auto isHeader = [&](const toml::table& t) {
        const int line = LineOf(t);
        return !t.is_inline() && line >= 0 && size_t(line) < lines_.size() && Trimmed(lines_[size_t(line)]).starts_with('[');
    };
    // Every table with a header line, and whether it is at the top (a root table or an element of a
    // root array of tables: the start of a block that can move).
    const auto visit = [&](auto&& self, const toml::table& t, int depth) -> void {
        for (const auto& [key, node] : t) {
            if (const toml::table* sub = node.as_table()) {
                // depth 0 marks a table directly under the root, or an element of a root array: a
                // block that can be moved or removed.
                if (isHeader(*sub)) headers_.push_back({LineOf(*sub), depth == 0});
                self(self, *sub, depth + 1);
            } else if (const toml::array* array = node.as_array()) {
                for (const toml::node& element : *array) {
                    const toml::table* sub = element.as_table();
                    if (!sub) continue;
                    if (isHeader(*sub)) headers_.push_back({LineOf(*sub), depth == 0});
                    self(self, *sub, depth + 1);
                }
            }
        }
    };
    visit(visit, p.root, 0);
    // Sorted by line, because the visit goes in key order, not file order.
    std::sort(headers_.begin(), headers_.end(), [](const Header& a, const Header& b) { return a.line < b.line; });

    // Every root array of tables, each element by its header line (-1: written inline).
    for (const auto& [key, node] : p.root) {
        const toml::array* array = node.as_array();
        // Only non-empty root arrays whose every element is a table count, so tags = ["a"] is
        // skipped.
        if (!array || array->empty() || !std::all_of(array->begin(), array->end(), [](const toml::node& n) { return n.is_table(); }))
            continue;
        std::vector<int>& lines = arrays_[std::string(key.str())];
        // -1 marks an element written inline, which ArrayHeader refuses.
        for (const toml::node& element : *array) lines.push_back(isHeader(*element.as_table()) ? LineOf(element) : -1);
    }

    std::vector<std::pair<int, Entry>> found;
    // Entries of both arrays are merged and sorted by line, so entry numbers follow the file:
    // entry 0 is the first entry table in the text, whichever array holds it.
    for (const char* name : {"item", "items"}) {
        const toml::array* array = p.root.get_as<toml::array>(name);
        if (!array) continue;
        for (size_t i = 0; i < array->size(); ++i) found.push_back({LineOf((*array)[i]), Entry{name, int(i)}});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [line, entry] : found) {
        entryLines_.push_back(line);
        entries_.push_back(entry);
    }
}

// Replaces lines [first, end) with `replacement`, which must end each of its lines with "\n". Each
// kept line gets "\n" back, and a "\r" kept in a line preserves CRLF. For example, lines {a,b,c}
// with first 1, end 2 and "x\n" give "a\nx\nc\n".
void ManifestEditor::ReplaceLines(int first, int end, std::string_view replacement) {
    std::string out;
    for (int i = 0; i < first; ++i) out += lines_[size_t(i)] + "\n";
    out += replacement;
    for (size_t i = size_t(end); i < lines_.size(); ++i) out += lines_[i] + "\n";
    const std::string before = text_;
    try {
        // If the new text does not parse, the old one is reparsed so every member matches text_
        // again, then the error is passed on.
        Reparse(std::move(out));
    } catch (const EditError&) {
        Reparse(before);
        throw;
    }
}

void ManifestEditor::Set(const TableRef& ref, std::string_view dottedKey, std::string_view literal) {
    const std::vector<std::string> parts = SplitKey(dottedKey);
    // Parsed afresh, because the stored state keeps line numbers only, not the tree.
    Parsed p = Parse(text_);
    toml::table* table = FindTable(p.root, ref);
    if (!table) {
        if (ref.index) throw EditError("the manifest has no " + Describe(ref));
        if (p.root.contains(ref.name)) throw EditError(ref.name + " is not a table");
        // A single table that is not there yet goes at the end.
        std::string added;
        // Keeps one blank line between the previous content and the new table.
        if (!lines_.empty() && !IsBlank(lines_.back())) added += newline_;
        added += "[" + ref.name + "]" + newline_ + std::string(dottedKey) + " = " + std::string(literal) + newline_;
        return ReplaceLines(int(lines_.size()), int(lines_.size()), added);
    }

    // The deepest table of the key's path that is there, and the value when the whole path is.
    toml::table* deepest = table;
    size_t depth = 0;
    // For a.b.c with only a present, the walk stops with deepest = a and depth 1.
    while (depth + 1 < parts.size()) {
        toml::node* next = deepest->get(parts[depth]);
        if (!next) break;
        if (!next->is_table()) throw EditError(std::string(dottedKey) + ": " + parts[depth] + " is not a table");
        deepest = next->as_table();
        ++depth;
    }
    // Only when every table on the path exists can the last part name an existing value.
    if (depth + 1 == parts.size()) {
        if (toml::node* value = deepest->get(parts.back())) {
            if (value->is_table()) throw EditError(std::string(dottedKey) + " is a table, not a value");
            const auto& where = value->source();
            // The library's positions count from 1; l1..l2 spans a value written over several
            // lines.
            const size_t l1 = where.begin.line - 1, l2 = where.end.line - 1;
            const size_t c1 = where.begin.column - 1, c2 = where.end.column - 1;
            const std::string& asciiEnd = p.asciiLines[l2];
            const std::string_view prefix = std::string_view(lines_[l1]).substr(0, c1);
            // The text before a value is its key, which is ASCII: the columns of both texts agree.
            if (!IsAscii(prefix) || std::string_view(p.asciiLines[l1]).substr(0, c1) != prefix)
                throw EditError(std::string(dottedKey) + " cannot be edited where it stands; edit it in the file");
            if (deepest->is_inline()) throw EditError(std::string(dottedKey) + " stands in an inline table; edit it in the file");
            // Counts the bytes after the value in the parsed line, then keeps that many code
            // points from the end of the original line, so whatever follows the value is kept.
            const std::string_view tail = LastCodePoints(lines_[l2], asciiEnd.size() - std::min(c2, asciiEnd.size()));
            // The key text before the value stays byte for byte; only the value is replaced by the
            // literal.
            return ReplaceLines(int(l1), int(l2 + 1), std::string(prefix) + std::string(literal) + std::string(tail) + "\n");
        }
    }

    // A new key: into the nearest table of the path that has a header of its own, under the rest of
    // the path as a dotted key.
    if (deepest->is_inline()) throw EditError(std::string(dottedKey) + " belongs to an inline table; edit it in the file");
    const auto hasHeader = [&](const toml::table& t) {
        const int line = LineOf(t);
        return std::any_of(headers_.begin(), headers_.end(), [&](const Header& h) { return h.line == line; }) &&
               Trimmed(lines_[size_t(line)]).starts_with('[');
    };
    // Tables made by dotted keys have no header: go up to the one that holds them.
    std::vector<toml::table*> chain{table};
    // chain[i] is the table i parts down the key's path, starting from the referenced table.
    for (size_t i = 0; i < depth; ++i) chain.push_back(chain.back()->get(parts[i])->as_table());
    // Climbs to the nearest table with its own header line. Parts below that table become a dotted
    // key, so a.b.c with only [t] headed is written "a.b.c = ..." under [t].
    size_t home = chain.size() - 1;
    while (home > 0 && !hasHeader(*chain[home])) --home;
    if (!hasHeader(*chain[home])) throw EditError(Describe(ref) + " has no header line to add " + std::string(dottedKey) + " under");
    std::string key;
    for (size_t i = home; i < parts.size(); ++i) key += (key.empty() ? "" : ".") + parts[i];

    const int header = LineOf(*chain[home]);
    // The section ends at the next header in the file, whatever its depth, or at the end of the
    // file.
    int end = int(lines_.size());
    for (const Header& h : headers_) {
        if (h.line > header) {
            end = h.line;
            break;
        }
    }
    // After the section's last key line: blank lines and the comments of the next table stay below.
    while (end - 1 > header && (IsBlank(lines_[size_t(end - 1)]) || IsComment(lines_[size_t(end - 1)]))) --end;
    ReplaceLines(end, end, key + " = " + std::string(literal) + newline_);
}

// A missing key, or a missing table at any step, makes this a silent no-op.
void ManifestEditor::Unset(const TableRef& ref, std::string_view dottedKey) {
    const std::vector<std::string> parts = SplitKey(dottedKey);
    Parsed p = Parse(text_);
    toml::node* node = FindTable(p.root, ref);
    for (const std::string& part : parts) {
        toml::table* t = node ? node->as_table() : nullptr;
        node = t ? t->get(part) : nullptr;
        if (!node) return;
        if (t->is_inline()) throw EditError(std::string(dottedKey) + " stands in an inline table; edit it in the file");
    }
    if (node->is_table()) throw EditError(std::string(dottedKey) + " is a table, not a value");
    const auto& where = node->source();
    const size_t l2 = where.end.line - 1;
    const std::string& asciiEnd = p.asciiLines[l2];
    // The value's lines are removed whole, so anything after it other than blanks or a comment
    // makes the edit refuse; a trailing comment goes with the value.
    if (!IsBlank(asciiEnd.substr(std::min(size_t(where.end.column - 1), asciiEnd.size()))) &&
        !Trimmed(asciiEnd.substr(where.end.column - 1)).starts_with('#'))
        throw EditError(std::string(dottedKey) + " shares its line; edit it in the file");
    ReplaceLines(int(where.begin.line - 1), int(l2 + 1), "");
}

std::vector<Entry> ManifestEditor::Entries() const { return entries_; }

ManifestEditor::Block ManifestEditor::EntryBlock(int entry) const {
    if (entry < 0 || size_t(entry) >= entries_.size()) throw EditError("there is no entry " + std::to_string(entry));
    return BlockAt(entryLines_[size_t(entry)]);
}

// A block runs from the comment lines directly above the header up to the next top-level header,
// so sub-tables go with their entry and trailing blank lines stay in the block. Comment lines
// directly above that next header belong to it; at the end of the file, trailing comments stay
// with this block.
ManifestEditor::Block ManifestEditor::BlockAt(int header) const {
    int first = header;
    while (first > 0 && IsComment(lines_[size_t(first - 1)])) --first;
    int end = int(lines_.size());
    for (const Header& h : headers_) {
        if (h.topLevel && h.line > header) {
            end = h.line;
            break;
        }
    }
    // The comment lines right above the next table belong to it.
    if (end < int(lines_.size())) {
        while (end - 1 > header && IsComment(lines_[size_t(end - 1)])) --end;
    }
    return {first, end};
}

// `before` is the index the entry should precede, and count means the end. Passing from or from +
// 1 leaves the order unchanged.
void ManifestEditor::MoveEntry(int from, int before) {
    const int count = int(entries_.size());
    if (before < 0 || before > count) throw EditError("there is no entry " + std::to_string(before));
    const Block block = EntryBlock(from);
    if (before == from || before == from + 1) return;
    std::string moved;
    int last = block.end;
    while (last > block.first + 1 && IsBlank(lines_[size_t(last - 1)])) --last;
    // Trailing blank lines are left in place so the gap between neighbours remains; the header
    // line is always moved.
    for (int i = block.first; i < last; ++i) moved += lines_[size_t(i)] + "\n";
    const std::string original = text_;
    ReplaceLines(block.first, block.end, "");
    try {
        // After the removal, indices above `from` have shifted down by one: moving entry 1 before
        // entry 4 inserts before what is now entry 3.
        InsertEntries(before > from ? before - 1 : before, moved);
    } catch (const EditError&) {
        // The removal already went through ReplaceLines, so this restores the text from before
        // both steps.
        Reparse(original);
        throw;
    }
}

std::string ManifestEditor::EntryText(int entry) const {
    const Block block = EntryBlock(entry);
    std::string text;
    for (int i = block.first; i < block.end; ++i) text += lines_[size_t(i)] + "\n";
    return text;
}

void ManifestEditor::RemoveEntry(int entry) {
    const Block block = EntryBlock(entry);
    ReplaceLines(block.first, block.end, "");
}

// Before an existing entry, the tables go in at its first line (its comments included) followed by
// one blank line. At the end, they go after the last entry's block through InsertBlock.
void ManifestEditor::InsertEntries(int before, std::string_view tables) {
    const int count = int(entries_.size());
    if (before < 0 || before > count) throw EditError("there is no entry " + std::to_string(before));
    if (before < count) {
        const int at = EntryBlock(before).first;
        return ReplaceLines(at, at, InLineEnds(tables) + (newline_ == "\r\n" ? "\r\n" : "\n"));
    }
    InsertBlock(count > 0 ? EntryBlock(count - 1).end : int(lines_.size()), tables);
}

// Brings pasted text to the file's line ending: every "\r" is dropped and a final newline is
// added. In a CRLF file, "[[items]]\nx = 1" becomes "[[items]]\r\nx = 1\r\n" in the lines handed
// to ReplaceLines.
std::string ManifestEditor::InLineEnds(std::string_view tables) const {
    std::string block;
    for (const char c : tables) {
        if (c != '\r') block += c;
    }
    if (!block.empty() && block.back() != '\n') block += '\n';
    if (newline_ == "\r\n") {
        std::string converted;
        for (char c : block) converted += c == '\n' ? std::string("\r\n") : std::string(1, c);
        block = converted;
    }
    // The split into lines drops the "\n" of each line, ReplaceLines adds it back; a "\r" stays part
    // of its line.
    std::string replacement;
    for (const std::string& line : SplitLines(block)) replacement += line + "\n";
    return replacement;
}

void ManifestEditor::InsertBlock(int at, std::string_view tables) {
    const std::string replacement = InLineEnds(tables);
    std::string lead;
    // A blank line is added before or after the block only where the neighbouring line is not
    // already blank.
    if (at > 0 && !IsBlank(lines_[size_t(at - 1)])) lead = newline_ == "\r\n" ? "\r\n" : "\n";
    std::string trail;
    if (at < int(lines_.size()) && !IsBlank(lines_[size_t(at)])) trail = newline_ == "\r\n" ? "\r\n" : "\n";
    ReplaceLines(at, at, lead + replacement + trail);
}

int ManifestEditor::ArrayCount(std::string_view name) const {
    const auto it = arrays_.find(std::string(name));
    return it == arrays_.end() ? 0 : int(it->second.size());
}

int ManifestEditor::ArrayHeader(std::string_view name, int index) const {
    const auto it = arrays_.find(std::string(name));
    if (it == arrays_.end() || index < 0 || size_t(index) >= it->second.size())
        throw EditError("the manifest has no " + std::string(name) + "[" + std::to_string(index) + "]");
    const int line = it->second[size_t(index)];
    if (line < 0) throw EditError(std::string(name) + "[" + std::to_string(index) + "] is written inline; edit it in the file");
    return line;
}

void ManifestEditor::AppendToArray(std::string_view name, std::string_view tables) {
    const int count = ArrayCount(name);
    // Goes after the block of the array's last element, which includes its sub-tables.
    if (count > 0) return InsertBlock(BlockAt(ArrayHeader(name, count - 1)).end, tables);
    // The first of its kind goes before the show's items, where a reader looks for the files
    // the items refer to; without items, at the end.
    if (!entries_.empty()) {
        const int at = EntryBlock(0).first;
        return ReplaceLines(at, at, InLineEnds(tables) + newline_);
    }
    InsertBlock(int(lines_.size()), tables);
}

void ManifestEditor::RemoveFromArray(std::string_view name, int index) {
    // ArrayHeader throws for a missing or inline element, so only elements with a header line are
    // removed.
    const Block block = BlockAt(ArrayHeader(name, index));
    ReplaceLines(block.first, block.end, "");
}

void ManifestEditor::RemoveTable(std::string_view name) {
    const Parsed p = Parse(text_);
    const toml::table* table = p.root.get_as<toml::table>(name);
    if (!table) return;
    const int line = LineOf(*table);
    // Only a root table with its own header line, such as [meta], is removed as a block; one made
    // by dotted keys or written inline is refused.
    const bool header = std::any_of(headers_.begin(), headers_.end(), [&](const Header& h) { return h.topLevel && h.line == line; });
    if (!header) throw EditError("[" + std::string(name) + "] has no header line of its own; edit it in the file");
    const Block block = BlockAt(line);
    ReplaceLines(block.first, block.end, "");
}

// Removes the block, then inserts at the same index. Removal shifts later entries up by one, so
// the new text lands where the old one was, even when the entry was the last.
void ManifestEditor::ReplaceEntry(int entry, std::string_view tables) {
    const Block block = EntryBlock(entry);
    const std::string original = text_;
    ReplaceLines(block.first, block.end, "");
    try {
        InsertEntries(entry, tables);
    } catch (const EditError&) {
        Reparse(original);
        throw;
    }
}

}  // namespace studio
