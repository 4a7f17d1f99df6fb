/*
 * Builds the JSON the page shows for a manifest: its text and version, the TOML tree converted
 * node by node, and, when the manifest reads, each show item with the [[item]] or [[items]] entry
 * it came from. DescribeManifest first sets every key to an empty or null value, so a response has
 * the same keys whatever fails later. It then parses twice: once as plain TOML for the tree, and
 * once through the manifest reader and editor for items and entries. A failure in the reader or
 * editor records the problem and returns with entries and items left empty. KindName sorts a file
 * into a media kind and, failing that, into sound or other by its extension.
 */
#include "manifest_view.h"

#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include "manifest_editor.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/manifest/manifest.h"
#include "tools/scrpack/manifest/media_kinds.h"
#include "tools/scrpack/manifest/toml_text.h"

namespace studio {
namespace {

// Recurses through tables and arrays, and tries the scalar kinds one at a time, so a TOML integer
// stays a JSON integer instead of becoming a float.
nlohmann::json TomlToJson(const toml::node& node) {
    if (const auto* t = node.as_table()) {
        nlohmann::json out = nlohmann::json::object();
        for (const auto& [key, value] : *t) out[std::string(key.str())] = TomlToJson(value);
        return out;
    }
    if (const auto* a = node.as_array()) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& value : *a) out.push_back(TomlToJson(value));
        return out;
    }
    if (const auto* s = node.as_string()) return s->get();
    if (const auto* i = node.as_integer()) return i->get();
    if (const auto* f = node.as_floating_point()) return f->get();
    if (const auto* b = node.as_boolean()) return b->get();
    // Dates and times, which no manifest key takes, as the text TOML writes them.
    std::ostringstream text;
    // visit hands the lambda the node's concrete value, which toml++ streams in its own text form.
    node.visit([&](const auto& v) { text << v; });
    return text.str();
}

// "item[3].file" or "items[0].files": the table an item comes from.
std::pair<std::string, int> TableOfKey(const std::string& key) {
    // Takes the name before the first '[' and the number between it and the first ']', so
    // "item[3].file" gives {"item", 3}. A key without brackets gives {"", -1}, which matches no
    // entry.
    const size_t open = key.find('[');
    const size_t close = key.find(']');
    if (open == std::string::npos || close == std::string::npos) return {"", -1};
    return {key.substr(0, open), std::stoi(key.substr(open + 1, close - open - 1))};
}

}  // namespace

std::string KindName(const std::filesystem::path& file) {
    using scrpack::MediaKind;
    switch (scrpack::MediaInfoOfPath(file).kind) {
    case MediaKind::kPicture: return "picture";
    case MediaKind::kPhoto: return "photo";
    case MediaKind::kGif: return "gif";
    case MediaKind::kVideo: return "video";
    case MediaKind::kFlash: return "flash";
    case MediaKind::kOther: break;
    }
    // Consulted only when the media kinds give kOther, and matched exactly against the text
    // ExtensionOf returns.
    static constexpr std::string_view kSounds[] = {"wav", "mid", "midi", "rmi", "mp3", "wma"};
    const std::string ext = scrpack::ExtensionOf(file);
    for (const std::string_view s : kSounds) {
        if (ext == s) return "sound";
    }
    return "other";
}

std::vector<ShowItem> DescribeManifest(const ManifestState& state, const std::filesystem::path& file, nlohmann::json& out) {
    // Everything is reset first, so the page can rely on each key existing even when parsing stops
    // early.
    out = nlohmann::json::object();
    out["version"] = state.version;
    out["text"] = state.text;
    out["problem"] = nullptr;
    out["tables"] = nullptr;
    out["entries"] = nlohmann::json::array();
    out["items"] = nlohmann::json::array();
    out["notes"] = nlohmann::json::array();
    try {
        // Kept apart from the manifest reader so the tree still shows when the text is valid TOML
        // but breaks the manifest's own rules. A TOML syntax error leaves "tables" null.
        out["tables"] = TomlToJson(toml::parse(scrpack::AsciiTomlText(state.text, "manifest")));
    } catch (const std::exception&) {
        // The reader below names the fault.
    }

    std::vector<ShowItem> shown;
    scrpack::Manifest m;
    std::vector<Entry> entries;
    try {
        // The manifest's folder resolves relative file names. Both the reader and the editor must
        // succeed, or only the problem is filled in.
        m = scrpack::ParseManifest(state.text, file.parent_path(), scrpack::PathToUtf8(file.filename()));
        entries = ManifestEditor(state.text).Entries();
    } catch (const std::exception& e) {
        // The returned list is empty here, and "entries" and "items" stay empty arrays.
        out["problem"] = {{"error", e.what()}, {"key", KeyOfMessage(e.what())}};
        return shown;
    }
    std::vector<nlohmann::json> entryJson;
    for (size_t e = 0; e < entries.size(); ++e) {
        // first and count start at zero and are filled by the item loop below, so an entry that
        // yields no items keeps first 0 and count 0.
        entryJson.push_back({{"entry", e}, {"table", entries[e].table}, {"index", entries[e].index}, {"first", 0}, {"count", 0}});
    }
    const std::filesystem::path base = file.parent_path();
    for (size_t i = 0; i < m.items.size(); ++i) {
        const scrpack::ManifestItem& item = m.items[i];
        const auto [table, index] = TableOfKey(item.file.key);
        // An item whose table and index match no entry keeps entry -1, but it is still listed.
        int entry = -1;
        for (size_t e = 0; e < entries.size(); ++e) {
            if (entries[e].table == table && entries[e].index == index) entry = int(e);
        }
        if (entry >= 0) {
            nlohmann::json& ej = entryJson[size_t(entry)];
            // Items arrive in show order, so first is the lowest item index from this entry. For
            // example, items 4, 5 and 6 from one entry give first 4 and count 3.
            if (ej["count"] == 0) ej["first"] = i;
            ej["count"] = ej["count"].get<int>() + 1;
        }
        std::error_code ec;
        std::filesystem::path shownName = std::filesystem::relative(item.file.path, base, ec);
        // Falls back to the full path when relative fails or leaves the manifest's folder. With
        // base /show and /pics/a.jpg, relative gives ../pics/a.jpg, so /pics/a.jpg is shown.
        if (ec || shownName.empty() || *shownName.begin() == "..") shownName = item.file.path;
        // An item's own positive Duration wins; a Duration of zero or less takes the trailer's
        // Seconds.
        const int seconds = item.info.Duration > 0 ? item.info.Duration : m.trailer.Seconds;
        ShowItem s{item.file.path, entry, KindName(item.file.path)};
        out["items"].push_back({{"item", i},
                                {"entry", entry},
                                {"file", scrpack::PathToUtf8(shownName.generic_u8string())},
                                {"path", scrpack::PathToUtf8(item.file.path)},
                                {"kind", s.kind},
                                {"seconds", seconds}});
        shown.push_back(std::move(s));
    }
    // Entries are appended only after every item has updated its first and count.
    for (auto& ej : entryJson) out["entries"].push_back(std::move(ej));
    for (const std::string& note : m.notes) out["notes"].push_back(note);
    return shown;
}

}  // namespace studio
