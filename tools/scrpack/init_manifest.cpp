/*
 * Writes a starter TOML manifest for a folder of media. Survey walks the folder recursively, skips
 * hidden entries, counts pictures, GIFs and videos by lower-case extension, and collects melody
 * files. InitManifest turns each extension into one glob pattern relative to the manifest's
 * folder. It names the show after the folder through TitleOf and lists the melodies sorted by
 * name. It throws InitError when the folder is missing, cannot be listed or holds nothing
 * showable, and returns the manifest text together with the title.
 */
#include "init_manifest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <system_error>
#include <vector>

#include "common/codepage/code_page.h"
#include "item_order.h"
#include "manifest.h"
#include "media_kinds.h"
#include "paths.h"

namespace scrpack {

namespace {

// Melodies the saver's media player plays.
constexpr std::array<std::string_view, 6> kMelodyExtensions = {"wav", "mid", "midi", "rmi", "mp3", "wma"};

std::string Lower(std::string text) {
    // Each char goes through unsigned char before tolower, because bytes of UTF-8 names are
    // negative as char and out of tolower's range.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A TOML basic string.
std::string Quoted(std::string_view text) {
    // Only quote and backslash are escaped: a"b becomes "a\"b".
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

struct Found {
    // The map keeps extensions sorted and unique, so the files list is written once per extension
    // in alphabetical order.
    std::map<std::string, size_t> itemExtensions;  // lower case, no dot -> files
    size_t pictures = 0, gifs = 0, videos = 0;
    // Full paths as listed. They are sorted and made relative only when the manifest is written.
    std::vector<std::filesystem::path> melodies;
};

Found Survey(const std::filesystem::path& folder) {
    Found found;
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(folder, std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) throw InitError("cannot list " + PathToUtf8(folder) + ": " + ec.message());
    for (const auto end = std::filesystem::recursive_directory_iterator(); it != end; it.increment(ec)) {
        if (ec) throw InitError("cannot list " + PathToUtf8(folder) + ": " + ec.message());
        const std::string name = PathToUtf8(it->path().filename());
        if (!name.empty() && name.front() == '.') {
            // Stopping recursion skips a hidden folder's whole contents, not just its own entry.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;  // hidden, as the patterns pass them over
        }
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = Lower(ExtensionOf(it->path()));
        // The extension includes its dot, so this allows one to four characters after it: ".jpeg"
        // passes, a bare "." does not.
        if (ext.size() < 2 || ext.size() > 5) continue;
        const MediaKind kind = MediaInfoOf(ext).kind;
        if (kind == MediaKind::kPicture || kind == MediaKind::kGif || kind == MediaKind::kVideo) {
            // substr(1) drops the dot, giving "jpg" as the key and the melody lookup value.
            ++found.itemExtensions[ext.substr(1)];
            (kind == MediaKind::kPicture ? found.pictures : kind == MediaKind::kGif ? found.gifs : found.videos)++;
        } else if (std::find(kMelodyExtensions.begin(), kMelodyExtensions.end(), ext.substr(1)) != kMelodyExtensions.end()) {
            found.melodies.push_back(it->path());
        }
    }
    return found;
}

// The folder's name as a title the package can store.
std::string TitleOf(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), ec);
    if (ec) full = folder;
    std::string name = PathToUtf8(full.filename());
    // A path that ends in a separator has an empty filename, so the parent's name is used.
    if (name.empty()) name = PathToUtf8(full.parent_path().filename());
    std::string title;
    // Backslashes and control characters become spaces.
    for (const char c : name) title += (c == '\\' || uint8_t(c) < 0x20) ? ' ' : c;
    // Falls back to "Photos" when the title is empty, has a character Windows-1252 cannot store,
    // or is longer than kMaxTitle bytes once converted.
    if (title.empty() || !common::CodePage::Windows1252().FromUtf8(title) || common::CodePage::Windows1252().FromUtf8(title)->size() > kMaxTitle) return "Photos";
    return title;
}

std::string Plural(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

InitResult InitManifest(const std::filesystem::path& folder, const std::filesystem::path& manifestFolder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) throw InitError(PathToUtf8(folder) + " is not a folder");
    const Found found = Survey(folder);
    if (found.itemExtensions.empty()) {
        throw InitError(PathToUtf8(folder) + " holds no pictures, GIFs or videos the saver shows (" +
                        std::string(ItemExtensionList()) + ")");
    }
    // The base is where the manifest will live; an empty manifest folder means the current folder.
    const std::filesystem::path base = std::filesystem::absolute(manifestFolder.empty() ? "." : manifestFolder);
    std::filesystem::path relative = std::filesystem::relative(std::filesystem::absolute(folder), base, ec);
    // relative() can fail or return empty, for example across drives. The absolute path is then
    // written instead.
    if (ec || relative.empty()) relative = std::filesystem::absolute(folder);
    std::string prefix = PathToUtf8(relative.generic_u8string());
    // A relative path "pics" gives the prefix "pics/". The folder itself, ".", gives no prefix, so
    // patterns start with "**".
    prefix = prefix == "." ? "" : prefix + "/";
    const std::string title = TitleOf(folder);

    std::string t;
    t += "# A screen saver of the pictures in " + Quoted(PathToUtf8(folder)) + " (" + Plural(found.pictures, "picture", "pictures") +
         ", " + Plural(found.gifs, "GIF", "GIFs") + ", " + Plural(found.videos, "video", "videos") + "), written by\n";
    t += "# `scrpack init`. Build it with\n";
    t += "#     scrpack build screensaver.toml -o " + Quoted(title + ".scr") + "\n";
    t += "# Every key is described in examples/README.md; `scrpack schema` prints a JSON Schema that\n";
    t += "# lets an editor complete and check the keys while you type.\n\n";
    t += "[saver]\n";
    t += "title = " + Quoted(title) + "\n";
    t += "effects = \"all\"\n";
    t += "# Pictures larger than a 4K screen are reduced to fit it (EXIF orientation applied, stored as\n";
    t += "# JPEG at fit_quality): the saver then reads a fraction of the data and shows them as sharp.\n";
    t += "# fit = \"none\" stores every picture as it is.\n";
    t += "fit = \"3840x2160\"\n";
    t += "fit_quality = 90\n\n";
    t += "[defaults]\n";
    t += "seconds = 8\n";
    t += "order = \"sequential\"      # or \"random\", \"shuffle\"\n";
    t += "size_mode = \"fit\"         # scaled to the screen, aspect kept\n";
    t += "effect_speed = 5\n\n";
    t += "[background]\n";
    t += "color1 = \"#000000\"\n";
    t += "color2 = \"#000000\"\n\n";
    t += "# Every picture, GIF and video in the folder and its subfolders, in the order they were taken\n";
    t += "# (the EXIF date, else the file time). Hidden files are passed over. Add [[item]] tables\n";
    t += "# before or after this one for single files with their own captions.\n";
    t += "[[items]]\n";
    t += "files = [";
    bool first = true;
    for (const auto& [ext, count] : found.itemExtensions) {
        t += (first ? "" : ", ") + Quoted(prefix + "**/*." + ext);
        first = false;
    }
    t += "]\n";
    t += "order = \"date-taken\"      # or \"name\", \"random\" (with seed = N)\n";
    std::vector<std::filesystem::path> melodies = found.melodies;
    // Directory listing order is unspecified, so sorting by name makes the playlist the same on
    // every run.
    OrderFiles(melodies, ItemOrder::kName, 0, folder);
    if (!melodies.empty()) t += "\n# The melodies of the playlist.\n";
    for (const std::filesystem::path& m : melodies) {
        // Each melody path gets the same relative-or-absolute treatment as the item folder.
        std::filesystem::path shown = std::filesystem::relative(std::filesystem::absolute(m), base, ec);
        if (ec || shown.empty()) shown = std::filesystem::absolute(m);
        t += "[[melody]]\nfile = " + Quoted(PathToUtf8(shown.generic_u8string())) + "\n";
    }
    return {t, title};
}

}  // namespace scrpack
