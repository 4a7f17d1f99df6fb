#include "init_manifest.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "common/codepage/code_page.h"
#include "gfx/codec/photo/photo_decode.h"
#include "item_order.h"
#include "manifest.h"
#include "media_kinds.h"
#include "raw_check.h"
#include "tools/scrpack/common/paths.h"
#include "toml_text.h"

namespace scrpack {

namespace {

// Melodies the saver's media player plays.
constexpr std::array<std::string_view, 6> kMelodyExtensions = {"wav", "mid", "midi", "rmi", "mp3", "wma"};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// DecodeUtf8 moves at past each character it decodes, as Shown relies on, so the loop ends only
// when the whole text decoded.
bool IsUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        if (!common::DecodeUtf8(text, at)) return false;
    }
    return true;
}

// A name for messages and comments: bytes that are not UTF-8 shown as '?'.
std::string Shown(std::string_view text) {
    // Each byte that does not start a valid character becomes one '?' and decoding resumes at the
    // next byte.
    std::string out;
    for (size_t at = 0; at < text.size();) {
        if (const std::optional<char32_t> c = common::DecodeUtf8(text, at)) {
            common::AppendUtf8(*c, out);
        } else {
            out += '?';
            ++at;
        }
    }
    return out;
}

// Why the folder, as the start of every file pattern, cannot stand in one; empty when it can.
// Patterns take '\' for a separator and '*' and '?' for wildcards, and have no escape.
std::string PrefixProblem(std::string_view prefix) {
    // The prefix is tested as it will stand in the manifest, with '/' separators, so a '\' in it
    // can only come from a name.
    if (!IsUtf8(prefix)) return "its name is not valid UTF-8, which a manifest cannot hold";
    if (prefix.find('\\') != std::string_view::npos) return "its name holds a '\\', which file patterns take for a folder separator";
    if (prefix.find_first_of("*?") != std::string_view::npos) return "its name holds a '*' or '?', which file patterns take for wildcards";
    return {};
}

// The map keeps extensions sorted, which fixes the order of the patterns written.
struct Found {
    std::map<std::string, size_t> itemExtensions;  // lower case, no dot -> files
    size_t pictures = 0, gifs = 0, videos = 0;
    std::vector<std::filesystem::path> melodies;
    std::vector<std::pair<std::string, std::string>> passedOver;  // name below the folder, reason
};

// Why a file of this kind cannot become an item here; empty when it can.
std::string ItemProblem(MediaKind kind, const std::string& ext) {
    if (kind == MediaKind::kPicture || kind == MediaKind::kGif || kind == MediaKind::kVideo) return {};
    if (kind == MediaKind::kPhoto) {
        const gfx::codec::PhotoFormat format = gfx::codec::PhotoFormatFromExtension(ext);
        if (gfx::codec::PhotoFormatBuiltIn(format)) return {};
        return std::string("this scrpack was built without ") + gfx::codec::PhotoFormatName(format) + " support";
    }
    return "not a picture, GIF, video or melody scrpack takes";
}

// Folders that deny access are skipped by the iterator; any other listing error ends the init with
// InitError.
Found Survey(const std::filesystem::path& folder) {
    Found found;
    std::error_code ec;
    auto it = std::filesystem::recursive_directory_iterator(folder, std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec) throw InitError("cannot list " + PathToUtf8(folder) + ": " + ec.message());
    for (const auto end = std::filesystem::recursive_directory_iterator(); it != end; it.increment(ec)) {
        if (ec) throw InitError("cannot list " + PathToUtf8(folder) + ": " + ec.message());
        const std::string name = PathToUtf8(it->path().filename());
        if (!name.empty() && name.front() == '.') {
            // A hidden folder is not entered at all, as the patterns never walk into one.
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;  // hidden, as the patterns pass them over
        }
        // is_regular_file follows links; folders, devices and the like are left out without a
        // note.
        if (!it->is_regular_file(ec)) continue;
        const std::string ext = Lower(ExtensionOf(it->path()));
        // ext keeps its dot, so sizes 2 to 5 are one to four letters: ".jpg" and ".jpeg" are
        // looked up, while no extension or ".backup" is kOther at once.
        const MediaKind kind = ext.size() < 2 || ext.size() > 5 ? MediaKind::kOther : MediaInfoOf(ext).kind;
        std::string problem = ItemProblem(kind, ext);
        // The RAW preview check runs only for files that could otherwise be items.
        if (problem.empty() && IsRawPath(it->path())) problem = RawPreviewProblem(it->path());
        if (problem.empty()) {
            ++found.itemExtensions[ext.substr(1)];
            (kind == MediaKind::kGif ? found.gifs : kind == MediaKind::kVideo ? found.videos : found.pictures)++;
        } else if (!ext.empty() &&
                   std::find(kMelodyExtensions.begin(), kMelodyExtensions.end(), ext.substr(1)) != kMelodyExtensions.end()) {
            // A melody extension is tested only after the file failed as an item; the !ext.empty()
            // guard keeps substr(1) from throwing on a file without an extension.
            found.melodies.push_back(it->path());
        } else {
            // Everything else is noted with its path below the folder and the reason, the kOther
            // message included.
            found.passedOver.emplace_back(PathToUtf8(it->path().lexically_relative(folder).generic_u8string()), problem);
        }
    }
    return found;
}

// The folder's name as a title the package can store.
std::string TitleOf(const std::filesystem::path& folder) {
    std::error_code ec;
    // weakly_canonical resolves "." and ".." so `init .` is titled after the real folder; on
    // failure the path is used as given, and an empty file name, as a trailing separator gives,
    // falls back to the parent's.
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(folder), ec);
    if (ec) full = folder;
    std::string name = PathToUtf8(full.filename());
    if (name.empty()) name = PathToUtf8(full.parent_path().filename());
    std::string title;
    for (const char c : name) title += (c == '\\' || uint8_t(c) < 0x20) ? ' ' : c;
    // Backslashes and control bytes have become spaces; the title falls back to "Photos" when
    // empty, not writable in Windows-1252, or longer than kMaxTitle once converted.
    if (title.empty() || !common::CodePage::Windows1252().FromUtf8(title) || common::CodePage::Windows1252().FromUtf8(title)->size() > kMaxTitle) return "Photos";
    return title;
}

std::string Plural(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

InitResult InitManifest(const std::filesystem::path& folder, const std::filesystem::path& manifestFolder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) throw InitError(PathToUtf8(folder) + " is not a folder");
    const Found found = Survey(folder);
    // Melodies alone are not enough: at least one item extension must be found.
    if (found.itemExtensions.empty()) {
        throw InitError(PathToUtf8(folder) + " holds no pictures, GIFs or videos the saver shows (" +
                        std::string(ItemExtensionList()) + ")");
    }
    // An empty manifest folder means the current one.
    const std::filesystem::path base = std::filesystem::absolute(manifestFolder.empty() ? "." : manifestFolder);
    std::filesystem::path relative = std::filesystem::relative(std::filesystem::absolute(folder), base, ec);
    // relative fails or gives nothing when no relative path exists, as across drives; the absolute
    // path is then used, and ExpandPattern starts it at its root.
    if (ec || relative.empty()) relative = std::filesystem::absolute(folder);
    std::string prefix = PathToUtf8(relative.generic_u8string());
    // Example: folder "photos" with the manifest in the current folder gives the prefix "photos/";
    // the folder itself gives "." and so no prefix at all.
    prefix = prefix == "." ? "" : prefix + "/";
    if (const std::string problem = PrefixProblem(prefix); !problem.empty()) {
        throw InitError("a manifest outside \"" + Shown(PathToUtf8(folder)) + "\" cannot name the files in it: " + problem +
                        "; write the manifest inside that folder (-o with a name in it) or rename it");
    }
    const std::string title = TitleOf(folder);
    InitResult result;

    std::string t;
    t += "# A screen saver of the pictures in " + TomlString(Shown(PathToUtf8(folder))) + " (" + Plural(found.pictures, "picture", "pictures") +
         ", " + Plural(found.gifs, "GIF", "GIFs") + ", " + Plural(found.videos, "video", "videos") + "), written by\n";
    t += "# `scrpack init`. Build it with\n";
    t += "#     scrpack build screensaver.toml -o " + TomlString(title + ".scr") + "\n";
    t += "# Every key is described in examples/README.md; `scrpack schema` prints a JSON Schema that\n";
    t += "# lets an editor complete and check the keys while you type.\n\n";
    t += "[saver]\n";
    t += "title = " + TomlString(title) + "\n";
    t += "effects = \"all\"\n";
    t += "# Pictures larger than a 4K screen are reduced to fit it (EXIF orientation applied, stored as\n";
    t += "# JPEG at fit_quality): the saver then reads a fraction of the data and shows them as sharp.\n";
    t += "# fit = \"none\" stores every picture as it is. HEIC, AVIF, WebP and JPEG XL photos are converted\n";
    t += "# whatever the fit: to JPEG at fit_quality (PNG when transparent, GIF when animated). A camera\n";
    t += "# RAW gives the preview JPEG the camera stored in it.\n";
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
    t += "# (the date the photo says, else the file time). Hidden files are passed over. Add [[item]]\n";
    t += "# tables before or after this one for single files with their own captions.\n";
    t += "[[items]]\n";
    t += "files = [";
    bool first = true;
    for (const auto& [ext, count] : found.itemExtensions) {
        t += (first ? "" : ", ") + TomlString(prefix + "**/*." + ext);
        first = false;
    }
    t += "]\n";
    t += "order = \"date-taken\"      # or \"name\", \"random\" (with seed = N)\n";
    t += "# A caption from what each photo says about itself; a field after \"|\" is shown when it is\n";
    t += "# empty. Fields: date (with a format), title, description, keywords, camera, gps, file, folder.\n";
    t += "# caption = { text = \"{date:%e %B %Y} - {title|Untitled}\" }\n";
    std::vector<std::filesystem::path> melodies = found.melodies;
    // Melodies are sorted by their name below the folder; the seed is read only by the random
    // order.
    OrderFiles(melodies, ItemOrder::kName, 0, folder);
    if (!melodies.empty()) t += "\n# The melodies of the playlist.\n";
    for (const std::filesystem::path& m : melodies) {
        // Melody paths are written relative to the manifest's folder, with the same absolute
        // fallback as the prefix.
        std::filesystem::path named = std::filesystem::relative(std::filesystem::absolute(m), base, ec);
        if (ec || named.empty()) named = std::filesystem::absolute(m);
        const std::string name = PathToUtf8(named.generic_u8string());
        if (!IsUtf8(name)) {
            result.notes.push_back("passed over the melody " + Shown(name) +
                                   ": its name is not valid UTF-8, which a manifest cannot hold");
            continue;
        }
        t += "[[melody]]\nfile = " + TomlString(name) + "\n";
    }
    std::vector<std::pair<std::string, std::string>> passed = found.passedOver;
    // Notes are put in natural name order, as the directory walk gives no fixed order.
    std::sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return NaturalLess(a.first, b.first); });
    for (const auto& [name, why] : passed) result.notes.push_back("passed over " + Shown(name) + ": " + why);
    result.text = std::move(t);
    result.title = title;
    return result;
}

}  // namespace scrpack
