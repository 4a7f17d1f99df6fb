/*
 * Reads the [setup] table of a TOML manifest into a SetupManifest and checks each value before the
 * installer can use it. ParseSetupManifest parses the text, wraps the table (or its absence) in a
 * SetupTable and asks it for each key in turn. Every getter records its key, so RejectUnknownKeys
 * must come last to catch misspelt keys. Titles, file names and folders are checked against what a
 * name can hold, and the folder checks walk backslash-separated steps. Errors are ManifestErrors
 * that name the source, a line where one is known, and the key.
 */
#include "setup_manifest.h"

#include <toml++/toml.h>

#include <cctype>
#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>

#include "common/codepage/code_page.h"
#include "common/setup/install_names.h"
#include "tools/scrpack/common/paths.h"
#include "tools/scrpack/manifest/toml_text.h"

namespace scrpack {

namespace {

using setup::SetupRecord;

// Characters no file name can hold; the title and the file name become file, shortcut and
// registry key names.
constexpr std::string_view kNotInNames = "\\/:*?\"<>|";

// Shared wording for names that IsPlainName refuses; the folder, file name and title errors all
// use it.
constexpr std::string_view kNotPlain =
    "must not be blank, \".\" or \"..\", a device name (CON, PRN, AUX, NUL, COM1, LPT1, ...), or hold a "
    "separator (\\ / :)";

// Why a folder name (one step of a folder path) cannot be used; empty when it can.
std::string FolderStepProblem(std::string_view step) {
    const std::string quoted = "the folder name \"" + std::string(step) + "\"";
    // IsPlainName is asked first and the characters second; the first failure found becomes the
    // message.
    if (!setup::IsPlainName(step)) return quoted + " cannot be used: a folder name " + std::string(kNotPlain);
    for (const char c : step) {
        if (kNotInNames.find(c) != std::string_view::npos) {
            return quoted + " holds " + std::string(1, c) + ", which no folder name can hold";
        }
    }
    return {};
}

// The first unusable step of `steps` (backslash-separated), empty when all are usable.
std::string FolderStepsProblem(std::string_view steps) {
    // Splits at every backslash, and the last step runs to npos because substr clamps the length.
    // "A\B" checks "A" and then "B"; "A\\B" also checks the empty step between them.
    for (size_t start = 0;;) {
        const size_t end = steps.find('\\', start);
        const std::string problem = FolderStepProblem(steps.substr(start, end - start));
        if (!problem.empty() || end == std::string_view::npos) return problem;
        start = end + 1;
    }
}

// Drops bytes up to the space, control characters included, from both ends; the cast keeps
// Windows-1252 letters above 127 from counting as blanks.
std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && uint8_t(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && uint8_t(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// The sub-folder below the default folder: folder names only, so that it stays below it. One
// leading and one trailing backslash are dropped as the installer drops them.
std::string SubDirectoryProblem(std::string_view sub) {
    // An empty or all-blank value, or a lone backslash, leaves no steps and is accepted.
    sub = TrimBlanks(sub);
    if (!sub.empty() && sub.front() == '\\') sub.remove_prefix(1);
    if (!sub.empty() && sub.back() == '\\') sub.remove_suffix(1);
    return sub.empty() ? std::string() : FolderStepsProblem(sub);
}

// The default folder: a full folder (one of the macros, a drive or a network share) and folder
// names below it.
std::string BaseDirectoryProblem(std::string_view base) {
    base = TrimBlanks(base);
    std::string_view rest;
    bool share = false;
    // find('>') finds the macro's own closing bracket, so "<Program Files>\Savers" leaves
    // "\Savers".
    if (base.starts_with("<Windows>") || base.starts_with("<Program Files>")) {
        rest = base.substr(base.find('>') + 1);
    } else if (base.size() >= 2 && std::isalpha(static_cast<unsigned char>(base[0])) && base[1] == ':') {
        rest = base.substr(2);
    } else if (base.starts_with("\\\\")) {
        rest = base.substr(1);
        share = true;
    } else {
        return "must start with <Windows>, <Program Files>, a drive (C:\\) or a network share (\\\\server\\share)";
    }
    // A bare start such as "C:" or "<Windows>" is accepted; anything after it must begin with a
    // backslash, so "C:foo" fails.
    if (!rest.empty() && rest.front() != '\\') return "needs a backslash after its start";
    if (!rest.empty()) rest.remove_prefix(1);
    // One trailing backslash is dropped, so "C:\Savers\" checks only "Savers".
    if (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
    if (share && rest.find('\\') == std::string_view::npos) return "names a server without a share";
    return rest.empty() ? std::string() : FolderStepsProblem(rest);
}

// The table may be null when the manifest has no [setup], and every getter then yields its
// default; `used_` gathers every key asked for.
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

    const toml::node* Take(std::string_view key) {
        // A key counts as used even when it is absent, so RejectUnknownKeys flags only keys that
        // no getter asked for.
        used_.insert(std::string(key));
        return table_ ? table_->get(key) : nullptr;
    }

    std::optional<std::string> Text(std::string_view key, size_t maxLength) {
        const toml::node* n = Take(key);
        if (!n) return std::nullopt;
        if (!n->is_string()) Fail(key, n, "expects a string");
        long bad = 0;
        std::optional<std::string> text = common::CodePage::Windows1252().FromUtf8(n->as_string()->get(), &bad);
        if (!text) {
            // A negative `bad` is taken as broken UTF-8, and anything else as a character outside
            // Windows-1252.
            Fail(key, n, bad < 0 ? std::string("is not valid UTF-8")
                                 : "holds a character that Windows-1252 cannot store (installer texts are Windows-1252)");
        }
        // Length is counted after conversion, in Windows-1252 bytes: "é" takes two bytes in UTF-8
        // but counts as one.
        if (text->size() > maxLength) {
            Fail(key, n, std::to_string(text->size()) + " characters; the field holds at most " +
                             std::to_string(maxLength));
        }
        return text;
    }

    void CheckName(std::string_view key, const std::string& value) {
        // The node is found without Take, only for its line: the value may be a default that no
        // key holds.
        const toml::node* n = table_ ? table_->get(key) : nullptr;
        if (value.empty()) Fail(key, n, "must not be empty");
        for (char c : value) {
            if (uint8_t(c) < 32 || kNotInNames.find(c) != std::string_view::npos) {
                Fail(key, n, "must not hold control characters or any of " + std::string(kNotInNames) +
                                 " (it becomes a file name)");
            }
        }
        if (!setup::IsPlainName(value)) Fail(key, n, std::string(kNotPlain) + " (it becomes a file name)");
    }

    void CheckFolder(std::string_view key, const std::string& value, std::string (*problem)(std::string_view)) {
        if (const std::string why = problem(value); !why.empty()) {
            Fail(key, table_ ? table_->get(key) : nullptr, why + " (the installer's folder must stay where it says)");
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

    // Must run after every getter, or keys still to be read would be reported as unknown.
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

    // The installer's title is the saver's: the uninstaller clears the settings key of that title,
    // and the names it removes come from it. A [setup] title may only repeat it.
    const toml::node* saverTitleNode = doc.at_path("saver.title").node();
    auto failSaverTitle = [&](const std::string& what) {
        const std::string line =
            saverTitleNode ? ":" + std::to_string(saverTitleNode->source().begin.line) : std::string();
        throw ManifestError(std::string(sourceName) + line + ": saver.title: " + what);
    };
    // The 0xFFFF limit lets any length through, so a long setup.title is reported as differing
    // rather than as too long. `node` is non-null here because a value was found.
    if (std::optional<std::string> title = t.Text("title", 0xFFFF); title && *title != saverTitle) {
        t.Fail("title", node->as_table()->get("title"),
               "differs from saver.title; the installer takes the saver's title (remove setup.title)");
    }
    // The record's limit is applied to the saver's title, since that is the value the record
    // keeps.
    if (saverTitle.size() > SetupRecord::kTitleSize) {
        failSaverTitle(std::to_string(saverTitle.size()) + " characters; a saver's title holds up to 255, but an "
                       "installer's at most " + std::to_string(SetupRecord::kTitleSize) +
                       ", and the installer takes the saver's title");
    }
    r.Title = std::string(saverTitle);
    if (!setup::IsPlainName(r.Title)) {
        failSaverTitle("\"" + r.Title + "\" cannot name the installer's files, folder and shortcuts: it " +
                       std::string(kNotPlain));
    }
    if (r.Title.find_first_of(kNotInNames) != std::string::npos) {
        failSaverTitle("\"" + r.Title + "\" cannot name the installer's files, folder and shortcuts: it must not "
                       "hold any of " + std::string(kNotInNames));
    }
    // The default, title plus ".scr", goes through the same name check as a given file name.
    r.FileName = t.Text("file_name", 255).value_or(r.Title + ".scr");
    t.CheckName("file_name", r.FileName);
    r.LinkText = t.Text("link", SetupRecord::kLinkTextSize).value_or(std::string());
    r.MakeUninstallEntry = t.Flag("uninstall_entry", true);
    r.MakeProgramsGroup = t.Flag("programs_group", true);
    r.MakeDesktopShortcut = t.Flag("desktop_shortcut", true);
    r.NeedsFlash = t.Flag("needs_flash", false);
    // Defaults are checked too; "<Program Files>" passes as a bare macro.
    r.BaseDirectory = t.Text("base_directory", SetupRecord::kDirectorySize).value_or("<Program Files>");
    t.CheckFolder("base_directory", r.BaseDirectory, BaseDirectoryProblem);
    // The sub-folder defaults to the title, which has already passed the plain-name and character
    // checks.
    r.SubDirectory = t.Text("sub_directory", SetupRecord::kDirectorySize).value_or(r.Title);
    t.CheckFolder("sub_directory", r.SubDirectory, SubDirectoryProblem);
    m.readme = t.File("readme");
    m.licence = t.File("licence");
    m.language = t.File("language");
    t.RejectUnknownKeys();
    return m;
}

// The file is read as raw bytes and ParseSetupManifest does all decoding. Errors show only the
// file name, and relative media paths start from ManifestFolder(file).
SetupManifest LoadSetupManifest(const std::filesystem::path& file, std::string_view saverTitle) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ManifestError("cannot read the manifest " + PathToUtf8(file) + ": " + std::generic_category().message(errno));
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSetupManifest(text.str(), ManifestFolder(file), PathToUtf8(file.filename()), saverTitle);
}

}  // namespace scrpack
