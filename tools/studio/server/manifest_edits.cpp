/*
 * Turns the JSON edits of the studio's edit requests into ManifestEditor calls, one edit object at
 * a time in ApplyOne, with every field checked by Field, IntField and StringField, which throw
 * BadEdit. The item edits (move, remove-item) first read the manifest with scrpack::ParseManifest
 * to map show items to entries, and split an [[items]] pattern table into [[item]] tables when an
 * item needs an entry of its own. Added files and folders must pass AllowedPath against the folder
 * scope, which then gains their folder as a root. ApplyEdits runs the whole list on one editor and
 * returns text only when every edit succeeded.
 */
#include "manifest_edits.h"

#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include <cstdio>

#include "folder_scope.h"
#include "manifest_editor.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/manifest/init_manifest.h"
#include "tools/scrpack/manifest/manifest.h"
#include "tools/scrpack/manifest/toml_text.h"

namespace studio {
namespace {

// The keys of an [[items]] table that only a pattern table has.
constexpr std::string_view kPatternKeys[] = {"files", "order", "seed"};

// Returns the member by reference; a missing member is a BadEdit whose message holds the whole
// edit as JSON.
const nlohmann::json& Field(const nlohmann::json& edit, const char* name) {
    const auto it = edit.find(name);
    if (it == edit.end()) throw BadEdit("the edit " + edit.dump() + " lacks \"" + name + "\"");
    return *it;
}

// Only JSON integers pass, so 2.0 or "2" are refused rather than rounded or parsed.
int IntField(const nlohmann::json& edit, const char* name) {
    const nlohmann::json& v = Field(edit, name);
    if (!v.is_number_integer()) throw BadEdit(std::string("\"") + name + "\" must be a whole number");
    return v.get<int>();
}

std::string StringField(const nlohmann::json& edit, const char* name) {
    const nlohmann::json& v = Field(edit, name);
    if (!v.is_string()) throw BadEdit(std::string("\"") + name + "\" must be a string");
    return v.get<std::string>();
}

// Tables that appear once; TargetOf and remove-table accept only these names as single tables.
constexpr std::string_view kSingleTables[] = {"saver", "defaults", "background", "logo", "setup"};
// The arrays of tables that list files by themselves, and the key an item names one of them by
// (its position); melodies play in table order, nothing names them.
struct FileList {
    std::string_view table;
    std::string_view itemKey;
};
// Melody has an empty itemKey, so RemoveFromList renumbers nothing when a melody is removed.
constexpr FileList kFileLists[] = {{"melody", ""}, {"sound", "enter_sound"}, {"mask", "mask"}};

// "entry" is a position among the [[item]]/[[items]] tables in file order and wins when both forms
// are given; otherwise "table" names the table, and array tables also need "index". A single table
// gets no index, which lets Set add it when it is missing.
TableRef TargetOf(const ManifestEditor& editor, const nlohmann::json& edit) {
    if (edit.contains("entry")) {
        const int e = IntField(edit, "entry");
        const auto entries = editor.Entries();
        if (e < 0 || size_t(e) >= entries.size()) throw EditError("there is no entry " + std::to_string(e));
        return {entries[size_t(e)].table, entries[size_t(e)].index};
    }
    TableRef ref{StringField(edit, "table"), {}};
    // These names need an "index"; a missing one throws BadEdit through IntField.
    static constexpr std::string_view kArrays[] = {"item", "items", "mask", "sound", "melody"};
    const bool single = std::find(std::begin(kSingleTables), std::end(kSingleTables), ref.name) != std::end(kSingleTables);
    const bool array = std::find(std::begin(kArrays), std::end(kArrays), ref.name) != std::end(kArrays);
    if (!single && !array) throw BadEdit("\"" + ref.name + "\" is not a table of the manifest");
    if (array) ref.index = IntField(edit, "index");
    return ref;
}

// Writes a parsed TOML value back as text so KeyLines can copy a pattern table's keys into new
// [[item]] tables; arrays and tables recurse, e.g. a two-key table gives `{ a = 1, b = "x" }`.
std::string TomlNodeLiteral(const toml::node& node) {
    if (const auto* s = node.as_string()) return TomlString(s->get());
    if (const auto* i = node.as_integer()) return std::to_string(i->get());
    if (const auto* b = node.as_boolean()) return b->get() ? "true" : "false";
    if (const auto* f = node.as_floating_point()) return TomlLiteral(f->get());
    if (const auto* a = node.as_array()) {
        std::string out = "[";
        // out.size() > 1 means an element already follows the '[', so the first gets no separator.
        for (const auto& e : *a) out += (out.size() > 1 ? ", " : "") + TomlNodeLiteral(e);
        return out + "]";
    }
    if (const auto* t = node.as_table()) {
        std::string out = "{";
        for (const auto& [k, v] : *t) out += (out.size() > 1 ? ", " : " ") + std::string(k.str()) + " = " + TomlNodeLiteral(v);
        return out + " }";
    }
    // The remaining kinds (dates and times) are written by toml++'s own stream output.
    std::ostringstream text;
    node.visit([&](const auto& v) { text << v; });
    return text.str();
}

// Every key of a table as "dotted.key = value" lines, sub-tables flattened, pattern keys left out.
void KeyLines(const toml::table& table, const std::string& prefix, std::string& out) {
    // Keys come out in the table's iteration order, each line ended with "\n".
    for (const auto& [key, node] : table) {
        const std::string name = prefix + std::string(key.str());
        // Only top-level files, order and seed are skipped; inside a sub-table the prefix is
        // non-empty, so those names are kept there.
        if (prefix.empty() && std::find(std::begin(kPatternKeys), std::end(kPatternKeys), key.str()) != std::end(kPatternKeys))
            continue;
        // A standard sub-table such as [items.caption] becomes dotted lines like caption.text =
        // "..."; an inline table stays one value.
        if (const auto* sub = node.as_table(); sub && !sub->is_inline()) {
            KeyLines(*sub, name + ".", out);
        } else {
            out += name + " = " + TomlNodeLiteral(node) + "\n";
        }
    }
}

// The name a manifest uses for `file`: relative to its folder when inside it.
std::string ManifestName(const std::filesystem::path& file, const std::filesystem::path& manifest) {
    // When the folder cannot be made canonical or the file is outside it, the whole path is
    // written in generic '/' form.
    const auto folder = Canonical(manifest.parent_path());
    if (folder && IsInside(file, *folder)) {
        return scrpack::PathToUtf8(std::filesystem::relative(file, *folder).generic_u8string());
    }
    return scrpack::PathToUtf8(file.generic_u8string());
}

// Turns entry `e`, an [[items]] table, into one [[item]] per file it finds, in its order, each
// with the table's own keys. A pattern cannot hold an order of its own, so a move within it needs this.
void Split(ManifestEditor& editor, int e, const EditContext& context) {
    // Entries are read afresh because earlier edits of the same request may have moved them.
    const auto entries = editor.Entries();
    if (e < 0 || size_t(e) >= entries.size()) throw EditError("there is no entry " + std::to_string(e));
    // An [[item]] entry is already one file; returning here is what lets OwnEntry call Split on
    // any entry.
    if (entries[size_t(e)].table != "items") return;
    // The reader expands the pattern; the items it found carry the key items[N].files, which picks
    // them out of all the show's items below.
    const scrpack::Manifest m = scrpack::ParseManifest(editor.text(), context.manifest.parent_path(),
                                                       scrpack::PathToUtf8(context.manifest.filename()));
    const std::string key = "items[" + std::to_string(entries[size_t(e)].index) + "].files";
    // Parsed through the same ASCII rewrite, so the array index matches what Entries reported.
    const toml::table root = toml::parse(scrpack::AsciiTomlText(editor.text(), "manifest"));
    const toml::table& group = *(*root.get_as<toml::array>("items"))[size_t(entries[size_t(e)].index)].as_table();
    std::string shared;
    KeyLines(group, "", shared);
    std::string tables;
    for (const scrpack::ManifestItem& item : m.items) {
        if (item.file.key != key) continue;
        const auto canonical = Canonical(item.file.path);
        // For two found files this builds two [[item]] tables separated by a blank line, each with
        // its file = line followed by the shared keys.
        tables += (tables.empty() ? "" : "\n") + std::string("[[item]]\nfile = ") +
                  TomlString(ManifestName(canonical.value_or(item.file.path), context.manifest)) + "\n" + shared;
    }
    // A pattern that finds no file is refused instead of being replaced by nothing.
    if (tables.empty()) throw EditError("the pattern table finds no file to split into items");
    // ReplaceEntry keeps the entry's place, so the new items appear where the pattern's items did
    // and the show order holds.
    editor.ReplaceEntry(e, tables);
}

// The show items' entries, in show order.
std::vector<int> ItemEntries(const ManifestEditor& editor, const EditContext& context) {
    // Each show item, in the reader's order, maps to the entry whose key prefix matches: key
    // "items[1].files" gives table items, index 1; an item with no matching entry gives -1.
    const scrpack::Manifest m = scrpack::ParseManifest(editor.text(), context.manifest.parent_path(),
                                                       scrpack::PathToUtf8(context.manifest.filename()));
    const auto entries = editor.Entries();
    std::vector<int> result;
    for (const scrpack::ManifestItem& item : m.items) {
        const std::string& key = item.file.key;
        const std::string table = key.substr(0, key.find('['));
        // std::stoi reads the digits and stops at the ']'.
        const int index = std::stoi(key.substr(key.find('[') + 1));
        int found = -1;
        for (size_t e = 0; e < entries.size(); ++e) {
            if (entries[e].table == table && entries[e].index == index) found = int(e);
        }
        result.push_back(found);
    }
    return result;
}

// Gives show item `item` an entry of its own (splitting its group) and returns that entry. The
// items keep their numbers: a split adds the same files in the same order.
int OwnEntry(ManifestEditor& editor, int item, const EditContext& context) {
    // E.g. with a 3-file pattern at entry 1 holding items 1 to 3, asking for item 2 splits entry 1
    // into entries 1 to 3, and the fresh map gives item 2 entry 2.
    std::vector<int> entries = ItemEntries(editor, context);
    if (item < 0 || size_t(item) >= entries.size()) throw EditError("there is no item " + std::to_string(item));
    Split(editor, entries[size_t(item)], context);
    return ItemEntries(editor, context)[size_t(item)];
}

// Returns the canonical path or throws PathRefused. For a file, both the given parent and the
// canonical file's parent must be listable, so a link that resolves into a folder outside the
// scope is refused, and the target must be a regular file.
std::filesystem::path AllowedPath(const nlohmann::json& value, const EditContext& context, bool folder) {
    if (!value.is_string()) throw BadEdit("paths must be strings");
    const std::filesystem::path given = scrpack::PathFromUtf8(value.get<std::string>());
    std::optional<std::filesystem::path> canonical;
    if (folder) {
        canonical = context.scope->Listable(given);
    } else {
        const auto parent = context.scope->Listable(given.parent_path());
        const auto file = Canonical(given);
        std::error_code ec;
        if (parent && file && std::filesystem::is_regular_file(*file, ec) && context.scope->Listable(file->parent_path()))
            canonical = file;
    }
    if (!canonical) throw PathRefused(value.get<std::string>() + " is not a " + (folder ? "folder" : "file") + " the studio may add");
    return *canonical;
}

// Maps "list" to its FileList by table name; other names are a BadEdit.
const FileList& ListOf(const nlohmann::json& edit) {
    const std::string name = StringField(edit, "list");
    for (const FileList& list : kFileLists) {
        if (list.table == name) return list;
    }
    throw BadEdit("\"" + name + "\" is not a list of files of the manifest (melody, sound, mask)");
}

// One table of the list per file, each named as the manifest names files.
void AddToList(ManifestEditor& editor, const FileList& list, const nlohmann::json& paths, const EditContext& context) {
    if (!paths.is_array() || paths.empty()) throw BadEdit("\"paths\" must be a list of files");
    std::string tables;
    for (const nlohmann::json& p : paths) {
        const std::filesystem::path file = AllowedPath(p, context, false);
        // Each file's folder becomes a scope root as soon as that path is accepted.
        context.scope->AddRoot(file.parent_path());
        tables += (tables.empty() ? "" : "\n") + std::string("[[") + std::string(list.table) + "]]\nfile = " +
                  TomlString(ManifestName(file, context.manifest)) + "\n";
    }
    // AppendToArray puts the new tables after the list's last table, or before the first entry
    // when the list had none.
    editor.AppendToArray(list.table, tables);
}

// Items name masks and sounds by position: the ones after the removed table move up one, so each
// item keeps the file it had. A table an item still names is not removed: the item would silently
// get another file, or none.
void RemoveFromList(ManifestEditor& editor, const FileList& list, int index) {
    // E.g. removing mask 1 while items use masks 0, 2 and 3: no item uses 1, so 2 becomes 1 and 3
    // becomes 2, then mask[1] goes.
    const std::string name(list.table);
    if (index < 0 || index >= editor.ArrayCount(name))
        throw EditError("the manifest has no " + name + "[" + std::to_string(index) + "]");
    if (!list.itemKey.empty()) {
        const toml::table root = toml::parse(scrpack::AsciiTomlText(editor.text(), "manifest"));
        std::vector<std::pair<TableRef, int64_t>> renumber;
        for (const Entry& entry : editor.Entries()) {
            const toml::table& table = *(*root.get_as<toml::array>(entry.table))[size_t(entry.index)].as_table();
            // get_as<int64_t> matches only integer values; an item with no such key or another
            // type is skipped.
            const auto* value = table.get_as<int64_t>(list.itemKey);
            if (!value) continue;
            const std::string key = entry.table + "[" + std::to_string(entry.index) + "]." + std::string(list.itemKey);
            // All checks run before any Set, so a refusal leaves the text unchanged.
            if (value->get() == index)
                throw EditError(key + ": the item uses " + name + " " + std::to_string(index) + "; take it off the item first", key);
            if (value->get() > index) renumber.push_back({TableRef{entry.table, entry.index}, value->get() - 1});
        }
        // Renumbering runs before the removal, while the entries' indexes still match the parse
        // above.
        for (const auto& [table, position] : renumber) editor.Set(table, list.itemKey, std::to_string(position));
    }
    editor.RemoveFromArray(name, index);
}

void ApplyOne(ManifestEditor& editor, const nlohmann::json& edit, const EditContext& context) {
    if (!edit.is_object()) throw BadEdit("an edit is a JSON object");
    const std::string op = StringField(edit, "op");
    if (op == "set") {
        // The value goes through TomlLiteral, so a JSON object or null is a BadEdit.
        editor.Set(TargetOf(editor, edit), StringField(edit, "key"), TomlLiteral(Field(edit, "value")));
    } else if (op == "unset") {
        editor.Unset(TargetOf(editor, edit), StringField(edit, "key"));
    } else if (op == "move-entry") {
        editor.MoveEntry(IntField(edit, "entry"), IntField(edit, "before"));
    } else if (op == "split") {
        Split(editor, IntField(edit, "entry"), context);
    } else if (op == "remove-entry") {
        editor.RemoveEntry(IntField(edit, "entry"));
    } else if (op == "remove-item") {
        // A pattern is split first, so only this item's file is removed and its siblings stay.
        editor.RemoveEntry(OwnEntry(editor, IntField(edit, "item"), context));
    } else if (op == "move") {
        const int item = IntField(edit, "item");
        const int before = IntField(edit, "before");
        // before may equal count, which means after the last item.
        const size_t count = ItemEntries(editor, context).size();
        if (before < 0 || size_t(before) > count) throw EditError("there is no item " + std::to_string(before));
        // Moving item 3 before 3 or before 4 leaves it where it is, so nothing is split.
        if (before == item || before == item + 1) return;
        // Splits keep item numbers, so after both splits the fresh map below gives each item its
        // own entry.
        OwnEntry(editor, item, context);
        if (size_t(before) < count) OwnEntry(editor, before, context);
        const std::vector<int> entries = ItemEntries(editor, context);
        // With before == count the entry goes after the last entry; otherwise before the entry of
        // item `before`.
        editor.MoveEntry(entries[size_t(item)], size_t(before) < count ? entries[size_t(before)] : int(editor.Entries().size()));
    } else if (op == "add-files") {
        const nlohmann::json& paths = Field(edit, "paths");
        if (!paths.is_array() || paths.empty()) throw BadEdit("\"paths\" must be a list of files");
        std::string tables;
        for (const nlohmann::json& p : paths) {
            const std::filesystem::path file = AllowedPath(p, context, false);
            context.scope->AddRoot(file.parent_path());
            tables += (tables.empty() ? "" : "\n") + std::string("[[item]]\nfile = ") + TomlString(ManifestName(file, context.manifest)) + "\n";
        }
        const int count = int(editor.Entries().size());
        // Without "before" the new items go after the last entry.
        editor.InsertEntries(edit.contains("before") ? IntField(edit, "before") : count, tables);
    } else if (op == "add-folder") {
        const std::filesystem::path folder = AllowedPath(Field(edit, "path"), context, true);
        // The pattern table `scrpack init` would write for it, with its checks of odd names.
        scrpack::InitResult init;
        try {
            // The generator's own checks reject folders it cannot describe; its InitError becomes
            // an EditError.
            init = scrpack::InitManifest(folder, context.manifest.parent_path());
        } catch (const scrpack::InitError& e) {
            throw EditError(e.what());
        }
        // Only the entry tables of the generated manifest are copied; its other tables are left
        // out.
        const ManifestEditor made(init.text);
        std::string tables;
        const auto made_entries = made.Entries();
        for (size_t e = 0; e < made_entries.size(); ++e) tables += made.EntryText(int(e));
        // The folder becomes a scope root only after the generator accepted it.
        context.scope->AddRoot(folder);
        const int count = int(editor.Entries().size());
        editor.InsertEntries(edit.contains("before") ? IntField(edit, "before") : count, tables);
    } else if (op == "add-list") {
        AddToList(editor, ListOf(edit), Field(edit, "paths"), context);
    } else if (op == "remove-list") {
        RemoveFromList(editor, ListOf(edit), IntField(edit, "index"));
    } else if (op == "remove-table") {
        const std::string name = StringField(edit, "table");
        if (std::find(std::begin(kSingleTables), std::end(kSingleTables), name) == std::end(kSingleTables))
            throw BadEdit("\"" + name + "\" is not a single table of the manifest");
        editor.RemoveTable(name);
    } else {
        throw BadEdit("unknown edit \"" + op + "\"");
    }
}

}  // namespace

// Writes one JSON value as TOML text; ApplyOne uses it for every "set" value.
std::string TomlLiteral(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::string: return TomlString(value.get<std::string>());
    case nlohmann::json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    // JSON integer digits are valid TOML integers as they stand.
    case nlohmann::json::value_t::number_unsigned: return value.dump();
    case nlohmann::json::value_t::number_float: {
        char buffer[32];
        // %.17g keeps enough digits to read the same double back; 2.0 prints "2" and gets ".0" so
        // it stays a float, while "1e+20" keeps its exponent.
        std::snprintf(buffer, sizeof buffer, "%.17g", value.get<double>());
        std::string text = buffer;
        if (text.find_first_of(".eE") == std::string::npos && text.find_first_of("0123456789") != std::string::npos) text += ".0";
        // Infinity and NaN print without any digit, which is how they are caught here.
        if (text.find_first_of("0123456789") == std::string::npos) throw BadEdit("numbers must be finite");
        return text;
    }
    case nlohmann::json::value_t::array: {
        std::string out = "[";
        // Nested arrays recurse; an object inside an array still ends in the BadEdit below.
        for (const auto& e : value) out += (out.size() > 1 ? ", " : "") + TomlLiteral(e);
        return out + "]";
    }
    default: throw BadEdit("a value must be a string, number, boolean or list: " + value.dump());
    }
}

std::string ApplyEdits(std::string text, const nlohmann::json& edits, const EditContext& context) {
    if (!edits.is_array()) throw BadEdit("\"edits\" must be a list");
    // The editor refuses text that does not parse as TOML with EditError before any edit runs.
    ManifestEditor editor(std::move(text));
    try {
        // Each edit sees the results of those before it; a throw abandons all of them.
        for (const nlohmann::json& edit : edits) ApplyOne(editor, edit, context);
    } catch (const scrpack::ManifestError& e) {
        // A move or split reads the items: on a manifest that does not build it cannot.
        throw EditError(e.what());
    }
    return editor.text();
}

}  // namespace studio
