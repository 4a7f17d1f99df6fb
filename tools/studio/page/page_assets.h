#pragma once
// The studio's web page, built into the program: every file of tools/studio/page/web by the path
// the browser asks for.
#include <optional>
#include <string_view>
#include <vector>

namespace studio::page {

struct Asset {
    std::string_view path;          // as served: "/views/items.js" ("/index.html" for "/")
    std::string_view body;          // the file's bytes, alive for the whole run
    std::string_view contentType;   // "text/javascript; charset=utf-8"
};

// The asset a request path names ("/" and "/index.html" name the page itself), or nothing. Only
// the built-in table is consulted, so no path can reach the file system. A query or fragment is
// not part of `path`.
std::optional<Asset> Find(std::string_view path);

// Every asset, in path order.
std::vector<Asset> All();

// The Content-Type a file name's extension is served with; "application/octet-stream" for others.
std::string_view ContentTypeFor(std::string_view name);

}  // namespace studio::page
