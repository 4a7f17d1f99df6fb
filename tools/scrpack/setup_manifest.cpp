/*
 * Reads the [setup] table of a TOML manifest into a SetupManifest. ParseSetupManifest wraps the
 * table, or its absence, in a SetupTable and reads each key through it; every getter records its
 * key, and RejectUnknownKeys, called last, reports any key never read. Texts are converted to
 * Windows-1252 and bounded by the record's field sizes, and names are checked for characters no
 * file name can hold. Errors are ManifestErrors that name the file, the line and the key.
 */
#include "setup_manifest.h"

#include <toml++/toml.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>

#include "common/codepage/code_page.h"
#include "paths.h"
#include "toml_text.h"

namespace scrpack {

namespace {

using setup::SetupRecord;

// Characters no file name can hold; the title and the file name become file, shortcut and
// registry key names.
constexpr std::string_view kNotInNames = "\\/:*?\"<>|";

// A null table stands for a manifest without [setup]; every getter then returns its default.
class SetupTable {
public:
    SetupTable(const toml::table* table, std::string source, std::filesystem::path base)
        : table_(table), source_(std::move(source)), base_(std::move(base)) {}

    [[noreturn]] void Fail(std::string_view key, const toml::node* at, const std::string& what) const {
        // Without the table there is no line to name.
        const std::string line = at       ? ":" + std::to_string(at->source().begin.line)
                                 : table_ ? ":" + std::to_string(table_->source().begin.line)
                                          : std::string();
        throw ManifestError(source_ + line + ": setup." + std::string(key) + ": " + what);
    }

    // Records the key whether or not it is present, and RejectUnknownKeys compares against that
    // record.
    const toml::node* Take(std::string_view key) {
        used_.insert(std::string(key));
        return table_ ? table_->get(key) : nullptr;
    }

    std::optional<std::string> Text(std::string_view key, size_t maxLength) {
        const toml::node* n = Take(key);
        if (!n) return std::nullopt;
        if (!n->is_string()) Fail(key, n, "expects a string");
        long bad = 0;
        std::optional<std::string> text = common::CodePage::Windows1252().FromUtf8(n->as_string()->get(), &bad);
        // A negative `bad` is taken as broken UTF-8, and anything else as a character outside
        // Windows-1252.
        if (!text) {
            Fail(key, n, bad < 0 ? std::string("is not valid UTF-8")
                                 : "holds a character that Windows-1252 cannot store (installer texts are Windows-1252)");
        }
        // Length is in Windows-1252 bytes: "é" counts once, though UTF-8 spends two bytes on it.
        if (text->size() > maxLength) {
            Fail(key, n, std::to_string(text->size()) + " characters; the field holds at most " +
                             std::to_string(maxLength));
        }
        return text;
    }

    void CheckName(std::string_view key, const std::string& value) {
        // The node is found without Take, only for its line: the checked value may be a default
        // that no key holds, such as the saver's title.
        const toml::node* n = table_ ? table_->get(key) : nullptr;
        if (value.empty()) Fail(key, n, "must not be empty");
        for (char c : value) {
            if (uint8_t(c) < 32 || kNotInNames.find(c) != std::string_view::npos) {
                Fail(key, n, "must not hold control characters or any of " + std::string(kNotInNames) +
                                 " (it becomes a file name)");
            }
        }
    }

    uint8_t Flag(std::string_view key, bool fallback) {
        const toml::node* n = Take(key);
        if (!n) return fallback;
        if (!n->is_boolean()) Fail(key, n, "expects true or false");
        return n->as_boolean()->get() ? 1 : 0;
    }

    std::optional<MediaFile> File(std::string_view key) {
        const toml::node* n = Take(key);
        if (!n) return std::nullopt;
        if (!n->is_string() || n->as_string()->get().empty()) Fail(key, n, "expects a file name");
        std::filesystem::path path = PathFromUtf8(n->as_string()->get());
        // Relative paths resolve against the manifest's folder; the "setup." key names the file in
        // later errors.
        if (path.is_relative()) path = base_ / path;
        return MediaFile{path, "setup." + std::string(key)};
    }

    // Must follow every getter, or keys still to be read would count as unknown.
    void RejectUnknownKeys() const {
        if (!table_) return;
        for (auto&& [key, node] : *table_) {
            if (!used_.count(std::string(key.str()))) Fail(key.str(), &node, "unknown key");
        }
    }

private:
    const toml::table* table_;
    std::string source_;
    std::filesystem::path base_;
    std::set<std::string> used_;
};

}  // namespace

SetupManifest ParseSetupManifest(std::string_view text, const std::filesystem::path& baseFolder,
                                 std::string_view sourceName, std::string_view saverTitle) {
    const std::string ascii = AsciiTomlText(text, sourceName);
    toml::table doc;
    try {
        doc = toml::parse(ascii, sourceName);
    } catch (const toml::parse_error& e) {
        throw ManifestError(std::string(sourceName) + ":" + std::to_string(e.source().begin.line) + ": " +
                            std::string(e.description()));
    }
    const toml::node* node = doc.get("setup");
    if (node && !node->is_table()) {
        throw ManifestError(std::string(sourceName) + ":" + std::to_string(node->source().begin.line) +
                            ": setup: expects a table");
    }
    SetupTable t(node ? node->as_table() : nullptr, std::string(sourceName), baseFolder);
    SetupManifest m;
    SetupRecord& r = m.record;

    // A setup.title replaces the saver's title and is bounded by the record's field; without one,
    // the saver's title must fit that field instead.
    if (std::optional<std::string> title = t.Text("title", SetupRecord::kTitleSize)) {
        r.Title = *title;
    } else {
        if (saverTitle.size() > SetupRecord::kTitleSize) {
            // No node is passed, so the error names the [setup] line or, when there is no table,
            // no line at all.
            t.Fail("title", nullptr, "the saver's title has " + std::to_string(saverTitle.size()) +
                                         " characters; the installer's title holds at most 32, so give a shorter "
                                         "setup.title");
        }
        r.Title = std::string(saverTitle);
    }
    // Checked whichever way the title came, since it also seeds the default file name and
    // sub-folder.
    t.CheckName("title", r.Title);
    // The default, title plus ".scr", is checked as a given file name would be.
    r.FileName = t.Text("file_name", 255).value_or(r.Title + ".scr");
    t.CheckName("file_name", r.FileName);
    r.LinkText = t.Text("link", SetupRecord::kLinkTextSize).value_or(std::string());
    r.MakeUninstallEntry = t.Flag("uninstall_entry", true);
    r.MakeProgramsGroup = t.Flag("programs_group", true);
    r.MakeDesktopShortcut = t.Flag("desktop_shortcut", true);
    r.NeedsFlash = t.Flag("needs_flash", false);
    // Folder values are taken as written and bounded only by the record's field size.
    r.BaseDirectory = t.Text("base_directory", SetupRecord::kDirectorySize).value_or("<Program Files>");
    r.SubDirectory = t.Text("sub_directory", SetupRecord::kDirectorySize).value_or(r.Title);
    m.readme = t.File("readme");
    m.licence = t.File("licence");
    m.language = t.File("language");
    t.RejectUnknownKeys();
    return m;
}

// The file is read as raw bytes and handed on whole. Errors show only the file name, and relative
// media paths start from ManifestFolder(file).
SetupManifest LoadSetupManifest(const std::filesystem::path& file, std::string_view saverTitle) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ManifestError("cannot read the manifest " + PathToUtf8(file) + ": " + std::generic_category().message(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSetupManifest(text.str(), ManifestFolder(file), PathToUtf8(file.filename()), saverTitle);
}

}  // namespace scrpack
