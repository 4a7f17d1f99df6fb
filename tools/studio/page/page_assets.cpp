/*
 * Serves the studio page from the file table compiled into the program. Find looks a request path
 * up by exact match in that table, and All lists every entry. Both wrap an entry as an Asset whose
 * body views the table's bytes directly and whose content type comes from the extension table, so
 * nothing is copied and no file is opened.
 */
#include "tools/studio/page/page_assets.h"

#include <algorithm>
#include <array>
#include <utility>

#include "tools/studio/page/embedded_file.h"

namespace studio::page {

namespace {

// Browsers refuse module scripts served under any but a JavaScript type, hence the explicit table.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".json", "application/json"},
    {".ico", "image/x-icon"},
}};

Asset ToAsset(const detail::EmbeddedFile& file) {
    // No copy is made: the body views the generated array's bytes.
    std::string_view body(reinterpret_cast<const char*>(file.bytes), file.size);
    return Asset{file.path, body, ContentTypeFor(file.path)};
}

}  // namespace

std::string_view ContentTypeFor(std::string_view name) {
    const auto dot = name.rfind('.');
    const auto slash = name.rfind('/');
    // A dot before the last slash belongs to a folder name, so "/v1.2/readme" has no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return "application/octet-stream";
    }
    const std::string_view extension = name.substr(dot);
    // Only the name's side is lowercased, so ".JS" matches ".js"; the table's entries are already
    // lowercase.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    for (const auto& [ext, type] : kContentTypes) {
        // The four-iterator form of equal also requires equal lengths, so ".j" or ".jsx" do not
        // match ".js".
        if (std::equal(ext.begin(), ext.end(), extension.begin(), extension.end(),
                       [&](char a, char b) { return a == lower(b); })) {
            return type;
        }
    }
    return "application/octet-stream";
}

std::optional<Asset> Find(std::string_view path) {
    // The root path is served as the page itself.
    if (path == "/") path = "/index.html";
    for (std::size_t i = 0; i < detail::kEmbeddedFileCount; ++i) {
        // A linear search for the exact string, so a path that differs in letter case finds
        // nothing.
        if (path == detail::kEmbeddedFiles[i].path) return ToAsset(detail::kEmbeddedFiles[i]);
    }
    return std::nullopt;
}

std::vector<Asset> All() {
    std::vector<Asset> assets;
    assets.reserve(detail::kEmbeddedFileCount);
    for (std::size_t i = 0; i < detail::kEmbeddedFileCount; ++i) {
        assets.push_back(ToAsset(detail::kEmbeddedFiles[i]));
    }
    return assets;
}

}  // namespace studio::page
