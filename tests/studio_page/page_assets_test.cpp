/*
 * Checks the page assets built into the program against the page's source folder,
 * STUDIO_PAGE_SOURCE. It checks that Find and All serve exactly the files on disk, byte for byte,
 * and that "/" names index.html while unnormalised or differently cased paths find nothing. It
 * also checks that ContentTypeFor goes by the last extension, ignoring letter case. Finally it
 * checks that every relative import in the page's scripts and every src or href in its HTML
 * resolves to a served asset.
 */
#include "tools/studio/page/page_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "tests/support/file_bytes.h"

namespace {

namespace fs = std::filesystem;

// Every file of the page's folder is served with its bytes unchanged, and nothing else is.
TEST(PageAssets, ServesEveryFileOfThePageFolderByteForByte) {
    const fs::path root = STUDIO_PAGE_SOURCE;
    std::set<std::string> onDisk;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Keys are rooted and use forward slashes, so root/views/a.js becomes "/views/a.js".
        const std::string path = "/" + fs::relative(entry.path(), root).generic_string();
        onDisk.insert(path);
        const auto asset = studio::page::Find(path);
        ASSERT_TRUE(asset) << path;
        EXPECT_EQ(asset->path, path);
        const auto bytes = test_support::Slurp(entry.path());
        EXPECT_EQ(asset->body, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) << path;
    }
    std::set<std::string> served;
    for (const auto& asset : studio::page::All()) served.insert(std::string(asset.path));
    // Set equality also catches an asset that is served but has no file on disk.
    EXPECT_EQ(served, onDisk);
}

TEST(PageAssets, RootNamesThePageAndUnknownPathsNameNothing) {
    const auto root = studio::page::Find("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->path, "/index.html");
    EXPECT_EQ(root->contentType, "text/html; charset=utf-8");
    // Find does no normalising, case folding or trailing-slash trimming, so each of these
    // spellings must miss.
    for (const char* path : {"", "index.html", "/../index.html", "/./index.html", "//index.html", "/INDEX.HTML",
                             "/index.html/", "/nothing.js", "/tools/studio/page/web/index.html"}) {
        EXPECT_FALSE(studio::page::Find(path)) << path;
    }
}

TEST(PageAssets, ContentTypesFollowTheExtensionWithoutLetterCase) {
    struct Case {
        const char* name;
        const char* type;
    };
    // The dot in "/a.b/readme" belongs to a folder, not to an extension. "/archive.js.gz" goes by
    // its last extension, gz, which is unknown.
    for (const Case& c : {Case{"/main.js", "text/javascript; charset=utf-8"},
                          Case{"/VIEWS/A.JS", "text/javascript; charset=utf-8"},
                          Case{"/studio.css", "text/css; charset=utf-8"},
                          Case{"/icon.svg", "image/svg+xml"},
                          Case{"/a.b/readme", "application/octet-stream"},
                          Case{"/noextension", "application/octet-stream"},
                          Case{"/archive.js.gz", "application/octet-stream"}}) {
        EXPECT_EQ(studio::page::ContentTypeFor(c.name), c.type) << c.name;
    }
}

// A module the page imports but the binary lacks would leave the page blank in the browser only.
TEST(PageAssets, EveryImportAndLinkOfThePageResolvesToAServedFile) {
    // This matches from './x', import './x' and import('./x'), but only for targets beginning with
    // ./ or ../. Bare specifiers are not checked.
    const std::regex importFrom(R"re((?:from|import)\s*\(?\s*['"](\.{1,2}/[^'"]+)['"])re");
    // Values containing # or : are skipped, so fragments and URLs with a scheme are not looked up.
    const std::regex htmlLink(R"re((?:src|href)="([^"#:]+)")re");
    int references = 0;
    for (const auto& asset : studio::page::All()) {
        const std::string path(asset.path);
        const bool js = path.ends_with(".js");
        if (!js && !path.ends_with(".html")) continue;
        const fs::path base = fs::path(path).parent_path();
        const std::string body(asset.body);
        for (std::sregex_iterator it(body.begin(), body.end(), js ? importFrom : htmlLink), end; it != end; ++it) {
            // The target is resolved against the referrer's folder. For example, "/views/a.js"
            // naming "../main.js" gives "/views/../main.js", which normalises to "/main.js".
            const std::string target = (base / (*it)[1].str()).lexically_normal().generic_string();
            EXPECT_TRUE(studio::page::Find(target)) << path << " names " << (*it)[1].str();
            ++references;
        }
    }
    EXPECT_GT(references, 2);  // the page and its entry module at least, so the patterns still match
}

}  // namespace
