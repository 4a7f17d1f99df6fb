/*
 * Drives a running studio server over HTTP through StudioFixture, which supplies the port, the
 * token and its cookie, a manifest on disk, and the GetJson and Post helpers. The tests check
 * several things: refused requests change nothing, and edits reach the manifest file at once while
 * every untouched byte stays. An edit made against a file changed on disk is refused, and undo
 * steps back one edit at a time. Edits to the mask, sound and melody lists keep each item's
 * indexes pointing at the same files. Many tests reread the file with scrpack::LoadManifest to see
 * it as the builder will.
 */
#include <gtest/gtest.h>

#include "studio_fixture.h"
#include "tools/scrpack/manifest/manifest.h"

namespace {

using nlohmann::json;
using studio_test::StudioFixture;

// Uses the fixture's own manifest. These tests expect it to hold a [saver] title "Test Show", a
// [setup] link, [defaults] seconds = 8, and one [[items]] group that expands to three photos.
class StudioRoutes : public StudioFixture {};

// Replaces only the first occurrence of from. A missing one fails the test, but as an ASSERT in a
// void helper it returns only from Replace, and the caller carries on.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST_F(StudioRoutes, FirstLoadSetsAStrictCookieThatLaterRequestsCarry) {
    httplib::Client bare("127.0.0.1", port());
    // A client with no headers at all: the token arrives only in the query, as on the page's first
    // load.
    auto first = bare.Get("/?token=" + token_);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->body, studio_test::kTestPage);
    // The cookie set here equals cookie(), so the second client stands in for the page's later
    // requests.
    EXPECT_EQ(first->get_header_value("Set-Cookie"), cookie() + "; HttpOnly; SameSite=Strict; Path=/");

    httplib::Client withCookie("127.0.0.1", port());
    withCookie.set_default_headers({{"Cookie", cookie()}});
    // This time only the cookie is sent, with no token in the query, and the read still succeeds.
    auto manifest = withCookie.Get("/api/manifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->status, 200);
    EXPECT_EQ(json::parse(manifest->body)["text"], ManifestOnDisk());
}

// Every refusal comes before the route: the edit it carries is never made, the file it names never
// read.
TEST_F(StudioRoutes, RefusesStrangersAndTouchesNothing) {
    // Taken before any case, so the single check at the end covers every refused request together.
    const std::string before = ManifestOnDisk();
    // A current version makes this an edit that would succeed if it got through, so only the
    // access checks can stop it.
    const json version = GetJson("/api/manifest")["version"];
    const std::string edit = json{{"version", version}, {"edits", {{{"op", "set"}, {"table", "saver"}, {"key", "title"}, {"value", "Hacked"}}}}}.dump();
    // Below home but outside the show's folder; this path must never appear in any refusal's body.
    const std::string privateFile = (home_ / "elsewhere" / "private.jpg").string();
    struct Case {
        const char* what;
        httplib::Headers headers;
        std::string method, path, body;
        int status;
    };
    // Each case changes one fact and keeps the rest valid, so the refusal comes from that fact. A
    // bad Host gets 400, a missing or wrong token or a foreign Origin gets 403, a form type gets
    // 415, and a path outside home gets 403.
    const Case cases[] = {
        {"no token", {{"Origin", "http://" + host()}}, "POST", "/api/edit", edit, 403},
        {"no token, a read", {}, "GET", "/api/manifest", "", 403},
        {"a wrong token", {{"Cookie", "scrpack_studio_" + std::to_string(port()) + "=0000"}}, "GET", "/api/manifest", "", 403},
        {"a rebound DNS name", {{"Cookie", cookie()}, {"Host", "attacker.example:" + std::to_string(port())}}, "POST",
         "/api/edit", edit, 400},
        {"a foreign Origin", {{"Cookie", cookie()}, {"Origin", "https://attacker.example"}}, "POST", "/api/edit", edit, 403},
        {"a form post", {{"Cookie", cookie()}}, "POST", "/api/edit", "version=1", 415},
        {"a folder outside home", {{"Cookie", cookie()}}, "GET", "/api/browse?path=" + base_.path().parent_path().string(), "", 403},
        {"a file to add outside the chosen folders and home",
         {{"Cookie", cookie()}},
         "POST",
         "/api/edit",
         json{{"version", version}, {"edits", {{{"op", "add-files"}, {"paths", {base_.path().parent_path().string()}}}}}}.dump(),
         403},
    };
    for (const Case& c : cases) {
        // A new client per case, so one case's default headers never carry into the next.
        httplib::Client client("127.0.0.1", port());
        client.set_default_headers(c.headers);
        // Only the form-post case sends a form type; every other body goes as JSON so that its
        // refusal must come from something else.
        const std::string type = c.what == std::string("a form post") ? "application/x-www-form-urlencoded" : "application/json";
        auto res = c.method == "GET" ? client.Get(c.path) : client.Post(c.path, c.body, type);
        ASSERT_TRUE(res) << c.what;
        EXPECT_EQ(res->status, c.status) << c.what << ": " << res->body;
        // No refusal may leak the show's title or the private file's path.
        EXPECT_EQ(res->body.find("Test Show"), std::string::npos) << c.what;
        EXPECT_EQ(res->body.find(privateFile), std::string::npos) << c.what;
    }
    EXPECT_EQ(ManifestOnDisk(), before);
}

TEST_F(StudioRoutes, ManifestViewListsEntriesItemsAndTables) {
    const json m = GetJson("/api/manifest");
    EXPECT_TRUE(m["problem"].is_null()) << m["problem"];
    EXPECT_EQ(m["tables"]["saver"]["title"], "Test Show");
    EXPECT_EQ(m["tables"]["setup"]["link"], "https://example.com");
    // The one [[items]] entry expands to three items in name order, each taking seconds = 8 from
    // [defaults].
    ASSERT_EQ(m["entries"].size(), 1u);
    EXPECT_EQ(m["entries"][0]["table"], "items");
    EXPECT_EQ(m["entries"][0]["count"], 3);
    ASSERT_EQ(m["items"].size(), 3u);
    EXPECT_EQ(m["items"][0]["file"], "photos/a.jpg");
    EXPECT_EQ(m["items"][2]["file"], "photos/c.jpg");
    EXPECT_EQ(m["items"][1]["kind"], "picture");
    EXPECT_EQ(m["items"][1]["seconds"], 8);
}

// Edit, file, read again: the builder's own reader sees the edit, and everything the edit did not
// name (comments, the [setup] table, the key order) is still there, byte for byte.
TEST_F(StudioRoutes, EditsAreWrittenAtOnceAndKeepTheRest) {
    const std::string before = ManifestOnDisk();
    const json m = GetJson("/api/manifest");
    // The version from the read ties all three edits to the text the page saw: a [defaults] key, a
    // key of entry 0, and a [saver] key that does not exist yet.
    auto res = Post("/api/edit", {{"version", m["version"]},
                                  {"edits",
                                   {{{"op", "set"}, {"table", "defaults"}, {"key", "seconds"}, {"value", 5}},
                                    {{"op", "set"}, {"entry", 0}, {"key", "caption.text"}, {"value", "Holiday \"24\""}},
                                    {{"op", "set"}, {"table", "saver"}, {"key", "effects"}, {"value", {"Crossfade"}}}}}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    std::string expected = before;
    // Changed keys keep their place. New keys follow the last key of their table or entry, so
    // effects goes after title, and caption.text goes after the group's order line.
    Replace(expected, "seconds = 8", "seconds = 5");
    Replace(expected, "title = \"Test Show\"\n", "title = \"Test Show\"\neffects = [\"Crossfade\"]\n");
    // The quotes inside the caption must come out escaped in the TOML string.
    Replace(expected, "order = \"name\"\n", "order = \"name\"\ncaption.text = \"Holiday \\\"24\\\"\"\n");
    EXPECT_EQ(ManifestOnDisk(), expected);
    EXPECT_EQ(json::parse(res->body)["text"], expected);

    // The builder's reader must agree: seconds is 5, and the caption set on entry 0 reaches the
    // group's items, as items[1] shows.
    const scrpack::Manifest reread = scrpack::LoadManifest(manifest_);
    EXPECT_EQ(reread.trailer.Seconds, 5);
    ASSERT_EQ(reread.items.size(), 3u);
    EXPECT_EQ(reread.items[1].info.Caption, "Holiday \"24\"");
}

TEST_F(StudioRoutes, ARefusedEditNamesItsKeyAndWritesNothing) {
    const std::string before = ManifestOnDisk();
    const json m = GetJson("/api/manifest");
    // 99 seconds is refused as a value: the status is 422, and the key is named as table.key.
    auto res = Post("/api/edit", {{"version", m["version"]}, {"edits", {{{"op", "set"}, {"table", "defaults"}, {"key", "seconds"}, {"value", 99}}}}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 422);
    EXPECT_EQ(json::parse(res->body)["key"], "defaults.seconds");
    EXPECT_EQ(ManifestOnDisk(), before);

    // An unknown op is a malformed request and gets 400 rather than 422.
    res = Post("/api/edit", {{"version", m["version"]}, {"edits", {{{"op", "explode"}}}}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(ManifestOnDisk(), before);
}

TEST_F(StudioRoutes, AFileChangedOnDiskIsNeverOverwritten) {
    const json m = GetJson("/api/manifest");
    const std::string elsewhere = ManifestOnDisk() + "# edited in another editor\n";
    // Another program appends to the file after the page read it, so the version the page holds no
    // longer matches the disk.
    test_support::SpillText(manifest_, elsewhere);
    auto res = Post("/api/edit", {{"version", m["version"]}, {"edits", {{{"op", "set"}, {"table", "defaults"}, {"key", "seconds"}, {"value", 5}}}}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 409);
    const json answer = json::parse(res->body);
    EXPECT_NE(answer["error"].get<std::string>().find("changed on disk"), std::string::npos);
    // The 409 answer carries the text now on disk, not the page's, and the other program's line is
    // kept.
    EXPECT_EQ(answer["manifest"]["text"], elsewhere);
    EXPECT_EQ(ManifestOnDisk(), elsewhere);
}

TEST_F(StudioRoutes, UndoWalksBackThroughTheEdits) {
    const std::string original = ManifestOnDisk();
    json m = GetJson("/api/manifest");
    // Two edits, each sent with the version the previous answer returned.
    for (int seconds : {5, 6}) {
        auto res = Post("/api/edit", {{"version", m["version"]}, {"edits", {{{"op", "set"}, {"table", "defaults"}, {"key", "seconds"}, {"value", seconds}}}}});
        ASSERT_TRUE(res);
        ASSERT_EQ(res->status, 200) << res->body;
        m = json::parse(res->body);
    }
    std::string afterFirst = original;
    Replace(afterFirst, "seconds = 8", "seconds = 5");
    // Undo also takes the current version; the first undo removes seconds = 6 and leaves the text
    // as it was after the first edit.
    auto res = Post("/api/undo", {{"version", m["version"]}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(ManifestOnDisk(), afterFirst);
    res = Post("/api/undo", {{"version", json::parse(res->body)["version"]}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(ManifestOnDisk(), original);
    // With both edits undone nothing is left, so a third undo answers 400 and leaves the file
    // alone.
    res = Post("/api/undo", {{"version", json::parse(res->body)["version"]}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    EXPECT_EQ(ManifestOnDisk(), original);
}

// A pattern holds no order of its own: moving one of its photos turns the group into single
// items, which then keep the order the user made.
TEST_F(StudioRoutes, MovingAnItemOfAGroupSplitsItIntoSingleItems) {
    const json m = GetJson("/api/manifest");
    // Moves item 2 (photos/c.jpg) to before item 0.
    auto res = Post("/api/edit", {{"version", m["version"]}, {"edits", {{{"op", "move"}, {"item", 2}, {"before", 0}}}}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const json after = json::parse(res->body);
    ASSERT_EQ(after["items"].size(), 3u);
    EXPECT_EQ(after["items"][0]["file"], "photos/c.jpg");
    EXPECT_EQ(after["items"][1]["file"], "photos/a.jpg");
    EXPECT_EQ(after["items"][2]["file"], "photos/b.jpg");
    const scrpack::Manifest reread = scrpack::LoadManifest(manifest_);
    ASSERT_EQ(reread.items.size(), 3u);
    EXPECT_EQ(reread.items[0].file.path.filename(), "c.jpg");
    // No [[items]] group remains: its three photos are now single entries in the new order, and
    // [setup] is still there word for word.
    EXPECT_EQ(ManifestOnDisk().find("[[items]]"), std::string::npos);
    EXPECT_NE(ManifestOnDisk().find("[setup]\nlink = \"https://example.com\"\n"), std::string::npos);
}

TEST_F(StudioRoutes, AddedFilesJoinTheShowAndTheirFolderBecomesReadable) {
    const json m = GetJson("/api/manifest");
    // The add is allowed because the file is below home. The add refused in
    // RefusesStrangersAndTouchesNothing names a path outside home.
    const std::string added = (home_ / "elsewhere" / "private.jpg").string();
    auto res = Post("/api/edit", {{"version", m["version"]}, {"edits", {{{"op", "add-files"}, {"paths", {added}}, {"before", 0}}}}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const json after = json::parse(res->body);
    ASSERT_EQ(after["items"].size(), 4u);
    // The new item, placed before item 0, is reported by its canonical path.
    EXPECT_EQ(after["items"][0]["path"], std::filesystem::canonical(added).string());
    const json session = GetJson("/api/session");
    bool listed = false;
    // Adding the file makes its folder one of the session's roots, compared by canonical path.
    for (const auto& root : session["roots"]) listed = listed || root == std::filesystem::canonical(home_ / "elsewhere").string();
    EXPECT_TRUE(listed) << session["roots"];
}

TEST_F(StudioRoutes, BrowseListsFoldersAndMediaWithoutHiddenNames) {
    // A hidden name must be left out; a non-media file is listed, but not as an item.
    test_support::SpillText(folder_ / ".hidden.jpg", "x");
    test_support::SpillText(folder_ / "notes.txt", "x");
    const json listing = GetJson("/api/browse");
    // Without a path, browse opens the show's folder, and its parent is home.
    EXPECT_EQ(listing["path"], std::filesystem::canonical(folder_).string());
    EXPECT_EQ(listing["parent"], std::filesystem::canonical(home_).string());
    ASSERT_EQ(listing["folders"].size(), 1u);
    EXPECT_EQ(listing["folders"][0]["name"], "photos");
    std::vector<std::string> files;
    for (const auto& f : listing["files"]) files.push_back(f["name"].get<std::string>() + (f["item"].get<bool>() ? "+" : "-"));
    // Files come in name order, and + marks the ones that can be items, so only cover.jpg counts
    // here.
    EXPECT_EQ(files, (std::vector<std::string>{"cover.jpg+", "notes.txt-", "screensaver.toml-"}));
    // The top of what may be listed has no parent to go to.
    EXPECT_TRUE(GetJson("/api/browse?path=" + home_.string())["parent"].is_null());
}

}  // namespace

namespace {

// A show with every list of files: the items name masks and sounds by position.
class StudioLists : public StudioFixture {
protected:
    // Masks are numbered from 0 in file order: round is 0, heart 1, star 2. cover.jpg uses star
    // and sound 0, and the photo group uses heart. The comments and the [logo] table show what
    // edits keep and what they remove.
    std::string ManifestText() const override {
        return "[saver]\n"
               "title = \"Test Show\"\n"
               "\n"
               "# the playlist\n"
               "[[melody]]\n"
               "file = \"music/one.mp3\"\n"
               "\n"
               "[[mask]]\n"
               "file = \"masks/round.png\"\n"
               "\n"
               "[[mask]]   # the heart\n"
               "file = \"masks/heart.png\"\n"
               "\n"
               "[[mask]]\n"
               "file = \"masks/star.png\"\n"
               "\n"
               "[[sound]]\n"
               "file = \"sounds/ding.wav\"\n"
               "\n"
               "[[item]]\n"
               "file = \"cover.jpg\"\n"
               "mask = 2   # the star\n"
               "enter_sound = 0\n"
               "\n"
               "[[items]]\n"
               "files = [\"photos/*.jpg\"]\n"
               "mask = 1\n"
               "\n"
               "[logo]\n"
               "file = \"cover.jpg\"\n"
               "position = \"top-left\"\n";
    }

    // Every file the manifest names or the cases add is created before StudioFixture::SetUp runs.
    // song.mid sits below home but outside the show's folder.
    void SetUp() override {
        for (const char* name : {"music/one.mp3", "music/two.mp3", "masks/round.png", "masks/heart.png", "masks/star.png",
                                 "masks/new.bmp", "sounds/ding.wav", "sounds/chime.wav"}) {
            std::filesystem::create_directories((folder_ / name).parent_path());
            test_support::SpillText(folder_ / name, "x");
        }
        std::filesystem::create_directories(home_ / "elsewhere");
        test_support::SpillText(home_ / "elsewhere" / "song.mid", "x");
        StudioFixture::SetUp();
    }
};

// Each edit of a list against the exact text it must leave (every other line as it was), then read
// by the builder's own reader, then undone back to the original; each refusal writes nothing.
TEST_F(StudioLists, ListsGainAndLoseFilesAndItemsKeepTheirMasksAndSounds) {
    const std::string original = ManifestOnDisk();
    // A file outside the show's folder is written by its whole canonical path, with the forward
    // slashes generic_string gives.
    const std::string outside = std::filesystem::canonical(home_ / "elsewhere" / "song.mid").generic_string();
    struct Case {
        const char* what;
        json edit;
        int status;
        std::vector<std::pair<std::string, std::string>> changes;  // with 200
        std::string key;                                           // with 422
    };
    // Removing mask 0 shifts every later index down: the item's mask = 2 becomes 1 and the group's
    // mask = 1 becomes 0, and the trailing comment stays. Removing the melody also drops the
    // comment line just above it. A 422 names the key at fault, such as the entry still using the
    // file or the new mask's own file entry, and names none for an index that does not exist.
    const Case cases[] = {
        {"a melody of the manifest's folder, named relative to it",
         {{"op", "add-list"}, {"list", "melody"}, {"paths", {(folder_ / "music" / "two.mp3").string()}}},
         200,
         {{"file = \"music/one.mp3\"\n", "file = \"music/one.mp3\"\n\n[[melody]]\nfile = \"music/two.mp3\"\n"}}, ""},
        {"a melody from elsewhere below home, named by its whole path",
         {{"op", "add-list"}, {"list", "melody"}, {"paths", {(home_ / "elsewhere" / "song.mid").string()}}},
         200,
         {{"file = \"music/one.mp3\"\n", "file = \"music/one.mp3\"\n\n[[melody]]\nfile = \"" + outside + "\"\n"}}, ""},
        {"two enter sounds after the last one",
         {{"op", "add-list"}, {"list", "sound"}, {"paths", {(folder_ / "sounds" / "chime.wav").string(), (folder_ / "sounds" / "ding.wav").string()}}},
         200,
         {{"file = \"sounds/ding.wav\"\n", "file = \"sounds/ding.wav\"\n\n[[sound]]\nfile = \"sounds/chime.wav\"\n\n[[sound]]\nfile = \"sounds/ding.wav\"\n"}}, ""},
        {"a mask after the last mask",
         {{"op", "add-list"}, {"list", "mask"}, {"paths", {(folder_ / "masks" / "new.bmp").string()}}},
         200,
         {{"file = \"masks/star.png\"\n", "file = \"masks/star.png\"\n\n[[mask]]\nfile = \"masks/new.bmp\"\n"}}, ""},
        {"the only melody, with its comment",
         {{"op", "remove-list"}, {"list", "melody"}, {"index", 0}},
         200,
         {{"# the playlist\n[[melody]]\nfile = \"music/one.mp3\"\n\n", ""}}, ""},
        {"a mask no item uses: the later ones' items move up with it",
         {{"op", "remove-list"}, {"list", "mask"}, {"index", 0}},
         200,
         {{"[[mask]]\nfile = \"masks/round.png\"\n\n", ""}, {"mask = 2   # the star", "mask = 1   # the star"}, {"mask = 1\n", "mask = 0\n"}}, ""},
        {"the logo's whole table", {{"op", "remove-table"}, {"table", "logo"}}, 200,
         {{"\n[logo]\nfile = \"cover.jpg\"\nposition = \"top-left\"\n", "\n"}}, ""},
        {"a mask a group uses", {{"op", "remove-list"}, {"list", "mask"}, {"index", 1}}, 422, {}, "items[0].mask"},
        {"a mask an item uses", {{"op", "remove-list"}, {"list", "mask"}, {"index", 2}}, 422, {}, "item[0].mask"},
        {"an enter sound an item uses", {{"op", "remove-list"}, {"list", "sound"}, {"index", 0}}, 422, {}, "item[0].enter_sound"},
        {"a mask that is not there", {{"op", "remove-list"}, {"list", "mask"}, {"index", 3}}, 422, {}, ""},
        {"a mask the saver cannot cut with", {{"op", "add-list"}, {"list", "mask"}, {"paths", {(folder_ / "cover.jpg").string()}}}, 422, {},
         "mask[3].file"},
        {"a file outside home", {{"op", "add-list"}, {"list", "melody"}, {"paths", {base_.path().parent_path().string()}}}, 403, {}, ""},
        {"a list the manifest does not have", {{"op", "add-list"}, {"list", "banner"}, {"paths", {(folder_ / "cover.jpg").string()}}}, 400, {}, ""},
        {"no files", {{"op", "add-list"}, {"list", "melody"}, {"paths", json::array()}}, 400, {}, ""},
    };
    for (const Case& c : cases) {
        const json m = GetJson("/api/manifest");
        // Every case must start from the original text. Successes are undone below and refusals
        // write nothing, so any leftover change fails here.
        ASSERT_EQ(m["text"], original) << c.what;
        auto res = Post("/api/edit", {{"version", m["version"]}, {"edits", {c.edit}}});
        ASSERT_TRUE(res) << c.what;
        ASSERT_EQ(res->status, c.status) << c.what << ": " << res->body;
        if (c.status != 200) {
            // value("key", "") reads a missing key as empty, which is what the keyless refusals
            // expect.
            EXPECT_EQ(json::parse(res->body).value("key", ""), c.key) << c.what;
            EXPECT_EQ(ManifestOnDisk(), original) << c.what;
            continue;
        }
        std::string expected = original;
        for (const auto& [from, to] : c.changes) Replace(expected, from, to);
        EXPECT_EQ(ManifestOnDisk(), expected) << c.what;
        // The edited text must still load in the builder's reader.
        EXPECT_NO_THROW(scrpack::LoadManifest(manifest_)) << c.what;
        // The undo is sent with the version the edit returned.
        res = Post("/api/undo", {{"version", json::parse(res->body)["version"]}});
        ASSERT_TRUE(res) << c.what;
        ASSERT_EQ(res->status, 200) << c.what;
        EXPECT_EQ(ManifestOnDisk(), original) << c.what;
    }
}

// What the builder reads after the edits: the new files in their lists, and every item still
// naming the mask and sound file it named before.
TEST_F(StudioLists, TheBuilderReadsTheListsAsEdited) {
    json m = GetJson("/api/manifest");
    // Three edits in one request: a melody added, mask 0 removed so every mask index shifts down
    // by one, and a sound added.
    auto res = Post("/api/edit", {{"version", m["version"]},
                                  {"edits",
                                   {{{"op", "add-list"}, {"list", "melody"}, {"paths", {(folder_ / "music" / "two.mp3").string()}}},
                                    {{"op", "remove-list"}, {"list", "mask"}, {"index", 0}},
                                    {{"op", "add-list"}, {"list", "sound"}, {"paths", {(folder_ / "sounds" / "chime.wav").string()}}}}}});
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const scrpack::Manifest read = scrpack::LoadManifest(manifest_);
    ASSERT_EQ(read.melodies.size(), 2u);
    EXPECT_EQ(read.melodies[1].file.path.filename(), "two.mp3");
    ASSERT_EQ(read.masks.size(), 2u);
    ASSERT_EQ(read.sounds.size(), 2u);
    EXPECT_EQ(read.sounds[1].file.path.filename(), "chime.wav");
    // Four items: cover.jpg plus the three photos of the group.
    ASSERT_EQ(read.items.size(), 4u);
    // After the shift, cover.jpg's mask index must still land on star.png and its sound index on
    // ding.wav, and each photo's mask index on heart.png.
    EXPECT_EQ(read.masks[size_t(read.items[0].info.MaskIndex)].file.path.filename(), "star.png");
    EXPECT_EQ(read.sounds[size_t(read.items[0].info.EnterSoundIndex)].file.path.filename(), "ding.wav");
    for (size_t i = 1; i < read.items.size(); ++i) EXPECT_EQ(read.masks[size_t(read.items[i].info.MaskIndex)].file.path.filename(), "heart.png");

    // Another program changed the file meanwhile: the page's edit of the old version is refused.
    test_support::SpillText(manifest_, ManifestOnDisk() + "# touched\n");
    // The page still holds the version from before the touch, so the edit gets 409 and the melody
    // stays.
    res = Post("/api/edit", {{"version", json::parse(res->body)["version"]}, {"edits", {{{"op", "remove-list"}, {"list", "melody"}, {"index", 0}}}}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 409);
    EXPECT_EQ(scrpack::LoadManifest(manifest_).melodies.size(), 2u);
}

}  // namespace
